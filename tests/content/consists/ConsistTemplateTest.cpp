#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "content/consists/ConsistBuilder.h"
#include "content/track/TestLoop.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/RailGuide.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelContact.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/render/MeshRenderer.h"
#include "game/locomotive/KeyboardController.h"
#include "engine/render/Light.h"
#include "game/locomotive/WagonEngine.h"
#include "game/session/TrainRoster.h"
#include "tests/content/consists/ConsistRig.h"

namespace content::test {
namespace {

using namespace engine;

// The consist names the spawner loads, in the order of its enumeration.
const char* const CONVOYS[] = {"CONVOY_181",  "CONVOY_4268", "CONVOY_BULET_TRAIN", "CONVOY_LK06",
                               "CONVOY_LK14", "CONVOY_LS08", "CONVOY_LT50",        "CONVOY_TE10M",
                               "CONVOY_VIS",  "CONVOY_DELOREAN"};

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

TEST(ConsistTemplateTest, EveryConsistHasATemplateWithTheStructureTheGameReliesOn) {
    ConsistRig rig;
    std::set<std::size_t> counts;
    for (const char* name : CONVOYS) {
        SCOPED_TRACE(name);
        const ObjectTemplate* t = Resources::LoadTemplate(std::string("Convoy/") + name);
        ASSERT_NE(t, nullptr);
        GameObject* root = Object::Instantiate(*t, Vec3(0), Math::Identity());
        EXPECT_EQ(root->tag, "Convoy");
        const auto& vehicles = root->transform().Children();
        counts.insert(vehicles.size());
        std::set<std::string> names;
        for (Transform* v : vehicles) names.insert(Lower(v->gameObject().name));
        EXPECT_EQ(names.size(), vehicles.size()) << "vehicle names must differ";
        // The spawner matches markers "spawnpoint_<station>_<vehicle>" by containment.
        for (const std::string& a : names)
            for (const std::string& b : names)
                if (a != b) {
                    EXPECT_EQ(("spawnpoint_station01_" + b).find(a), std::string::npos) << a << " in " << b;
                }

        GameObject& lead = vehicles.front()->gameObject();
        auto* engine = lead.GetComponent<ringline::TrainEngine>();
        ASSERT_NE(engine, nullptr);
        EXPECT_NE(lead.transform().Find("CenterOfMass"), nullptr);
        ASSERT_NE(lead.transform().Find("Body"), nullptr);
        EXPECT_EQ(lead.transform().Find("Body")->gameObject().tag, "Locomotive");
        EXPECT_NE(lead.transform().Find("PivotMenuCameras"), nullptr);
        for (int i = 0; i < 4; ++i) EXPECT_NE(lead.transform().Find("PivotCamera" + std::to_string(i)), nullptr);
        Transform* headlight = lead.transform().Find("Headlight");
        ASSERT_NE(headlight, nullptr);
        EXPECT_EQ(headlight->gameObject().GetComponent<Light>()->type, Light::Type::Spot);
        EXPECT_NE(engine->gameHUDTemplate, nullptr);
        EXPECT_EQ(engine->listOfSoundEngine.size(), engine->steamSound ? 3u : 1u);
        EXPECT_EQ(engine->listOfSoundBrake.size(), 2u);
        EXPECT_FALSE(engine->listOfWheelColliders.empty());
        for (std::size_t i = 0; i < vehicles.size(); ++i) {
            GameObject& v = vehicles[i]->gameObject();
            SCOPED_TRACE(v.name);
            EXPECT_EQ(v.layer, TrackLayers::VEHICLE_BODY);
            auto* guide = v.GetComponent<RailGuide>();
            ASSERT_NE(guide, nullptr);
            EXPECT_EQ(guide->bogiePoints.size(), 2u);
            bool stabilized = false;
            for (auto* w : v.GetComponentsInChildren<WheelContact>()) {
                EXPECT_EQ(w->gameObject().layer, TrackLayers::RUNNING_GEAR);
                EXPECT_EQ(w->groundMask, CollisionMatrix::Bit(TrackLayers::RAIL));
                stabilized |= w->transform().parent()->gameObject().name == "Stabilizer";
            }
            EXPECT_TRUE(stabilized);
            if (i > 0) {
                EXPECT_NE(v.GetComponent<ringline::WagonEngine>(), nullptr);
                auto* joint = v.GetComponent<CharacterJoint>();
                ASSERT_NE(joint, nullptr);
                EXPECT_EQ(joint->connectedBody.get(), vehicles[i - 1]->gameObject().GetComponent<RigidBody>());
            }
        }
        Object::DestroyImmediate(root);
    }
    EXPECT_TRUE(counts.count(2)) << "a consist of exactly two vehicles";
    EXPECT_TRUE(counts.count(10)) << "a consist of ten vehicles";
}

TEST(ConsistTemplateTest, EveryLocomotiveOfTheMenuHasItsConsist) {
    ConsistRig rig;
    ASSERT_EQ(ringline::TrainRoster::Entries().size(), std::size(CONVOYS));
    for (const auto& entry : ringline::TrainRoster::Entries()) {
        // The one entry whose consist is named differently.
        const std::string consist = entry.name == "LK06A" ? "LK06" : std::string(entry.name);
        EXPECT_TRUE(Resources::HasTemplate("Convoy/CONVOY_" + consist)) << entry.name;
    }
}

TEST(ConsistTemplateTest, VehiclesShareTheirMeshesAndMaterials) {
    ConsistRig rig;
    GameObject* a = Object::Instantiate(*Resources::LoadTemplate("Convoy/CONVOY_LS08"), Vec3(0), Math::Identity());
    GameObject* b = Object::Instantiate(*Resources::LoadTemplate("Convoy/CONVOY_LS08"), Vec3(0), Math::Identity());
    auto model = [](GameObject* root, int i) {
        return root->transform().GetChild(i)->Find("Model")->gameObject().GetComponent<MeshRenderer>();
    };
    EXPECT_EQ(model(a, 1)->mesh, model(a, 2)->mesh);  // two coaches
    EXPECT_EQ(model(a, 0)->mesh, model(b, 0)->mesh);  // two instances
    EXPECT_EQ(model(a, 0)->material, model(a, 1)->material);
}

// Each consist sets itself up, departs and runs a station length round the test loop's first curve
// on the HUD driven by the keys, then stops with the brake and the safe brake.
class ConsistDriveTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ConsistDriveTest, SetsUpDepartsAndDrivesAStationLengthOnInjectedInput) {
    ConsistRig rig;
    auto loop = TestLoop::MakeSpline();
    rig.track = loop;
    TestLoop::Build(loop);
    rig.Spawn(GetParam(), TestLoop::ClimbTo() + 60);
    ASSERT_NE(rig.loco, nullptr);
    EXPECT_EQ(ringline::TrainEngine::instance.get(), rig.loco);
    ASSERT_TRUE(ringline::TrainEngine::gameHUD);
    EXPECT_FALSE(ringline::TrainEngine::gameHUD->activeSelf());
    EXPECT_TRUE(rig.loco->safeBrakeIsOn);
    EXPECT_EQ(rig.convoy->GetComponentsInChildren<SphereCollider>().size(), 2 * rig.convoy->transform().childCount());

    rig.world.Get<engine::InputSystem>();
    ringline::TrainEngine::gameHUD->SetActive(true);
    GameObject::Create("Keys")->AddComponent<ringline::KeyboardController>();
    Input::InjectAxis("SafeBrake", 1);
    rig.Run(0.1f);
    Input::InjectAxis("SafeBrake", 0);
    Input::InjectAxis("Vertical", 1);
    rig.Run(0.1f);
    EXPECT_FALSE(rig.loco->safeBrakeIsOn);
    const float start = rig.along();
    float travelled = 0;
    float t = 0;
    while (travelled < 400 && t < 240) {
        rig.Run(1);
        t += 1;
        travelled = rig.along() - start;
        ASSERT_TRUE(rig.allGuided()) << "at " << travelled << " m";
    }
    EXPECT_GE(travelled, 400) << "after " << t << " s";
    EXPECT_FLOAT_EQ(rig.loco->sliderThrottle->value(), 1.0f);
    EXPECT_GT(rig.loco->currentSpeed, 5.0f);

    // Back to zero at two slider units per second, then the full brake.
    Input::InjectAxis("Vertical", -1);
    rig.Run(0.5f);
    Input::InjectAxis("Vertical", 0);
    Input::InjectAxis("Brake", 1);
    for (int i = 0; i < 300 && rig.speed() > 0.03f; ++i) rig.Run(1);
    EXPECT_LT(rig.speed(), 0.03f);
    Input::InjectAxis("Brake", 0);
    Input::InjectAxis("SafeBrake", 1);
    rig.Run(0.1f);
    EXPECT_TRUE(rig.loco->safeBrakeIsOn);
    EXPECT_FLOAT_EQ(rig.loco->sliderThrottle->value(), 0.0f);
    EXPECT_EQ(rig.bodyHits(), 0);
    EXPECT_TRUE(rig.allGuided());
}

INSTANTIATE_TEST_SUITE_P(AllConsists, ConsistDriveTest, ::testing::ValuesIn(CONVOYS),
                         [](const auto& info) { return std::string(info.param).substr(7); });

}  // namespace
}  // namespace content::test
