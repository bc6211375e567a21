#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "game/locomotive/HeadlightSwitch.h"
#include "game/locomotive/PlayWheelSound.h"
#include "game/locomotive/WagonEngine.h"
#include "tests/game/locomotive/LocomotiveFixture.h"

namespace ringline::test {
namespace {

using namespace engine;

class WagonTest : public LocomotiveFixture {};

TEST_F(WagonTest, AWagonRollsFreelyWithATinyTorqueAndTurnsStabilizerWheelsIntoSpheres) {
    GameObject* go = GameObject::Create("Wagon");
    go->AddComponent<RigidBody>()->SetUseGravity(false);
    GameObject* com = GameObject::Create("CenterOfMass", go);
    com->transform().SetLocalPosition({0, 1.4f, 0});
    auto* wagon = go->AddComponent<WagonEngine>();
    wagon->centerOfMass = com;
    auto* rolling = GameObject::Create("Wheel", GameObject::Create("Bogie", go))->AddComponent<WheelContact>();
    rolling->suspensionDistance = 0.1f;
    auto* held = GameObject::Create("Wheel2", GameObject::Create("sTaBiLiZeR", go))->AddComponent<WheelContact>();
    wagon->listOfWheelColliders = {rolling};
    GameObject* visual = GameObject::Create("Visual", go);
    wagon->listOfWheels = {&visual->transform()};
    Step(10);
    EXPECT_FLOAT_EQ(go->GetComponent<RigidBody>()->centerOfMass().y, 1.4f);
    EXPECT_TRUE(rolling->enabled());
    EXPECT_FLOAT_EQ(rolling->motorTorque, 0.00001f);
    EXPECT_FLOAT_EQ(rolling->brakeTorque, 0.0f);
    EXPECT_FLOAT_EQ(rolling->forceAppPointDistance, 1.0f);
    EXPECT_FALSE(held->enabled());
    EXPECT_NE(held->transform().Find("Wheel2_sphere"), nullptr);
    // Standing still: the wheel visuals do not turn.
    EXPECT_NEAR(glm::angle(visual->transform().localRotation()), 0.0f, 1e-6f);
}

TEST_F(WagonTest, EachEntryIntoTheWheelSoundTriggerSpawnsItsOwnShortLivedSound) {
    Resources::RegisterTemplate("Test/WheelSound", [] { return GameObject::Create("WheelSoundInstance"); });
    GameObject* go = GameObject::Create("RailJoint");
    go->transform().SetPosition({3, 0, 7});
    auto* sound = go->AddComponent<PlayWheelSound>();
    sound->audioClipWheel = SynthClips::Get("wheel_clack");
    sound->wheelSoundTemplate = Resources::LoadTemplate("Test/WheelSound");
    Step();
    ASSERT_TRUE(sound->audioSourceWheel);
    EXPECT_EQ(sound->audioSourceWheel->clip(), sound->audioClipWheel);
    EXPECT_FALSE(sound->audioSourceWheel->isPlaying());
    auto* other = GameObject::Create("Axle")->AddComponent<BoxCollider>();
    sound->OnTriggerEnter(*other);
    Step(5);
    sound->OnTriggerEnter(*other);
    auto count = [] {
        int n = 0;
        for (Transform* r : World::Current().Roots()) n += r->gameObject().name == "WheelSoundInstance";
        return n;
    };
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(GameObject::Find("WheelSoundInstance")->transform().position(), Vec3(3, 0, 7));
    Step(21);  // 0.42 s after the first entry's 0.1 s: the first has gone
    EXPECT_EQ(count(), 1);
    Step(10);
    EXPECT_EQ(count(), 0);
}

TEST_F(WagonTest, TheLightButtonSwitchesTheHeadlightsAndNothingElse) {
    GameObject* loco = GameObject::Create("Loco");
    auto* headlight = GameObject::Create("Headlight", loco)->AddComponent<Light>(Light::Type::Spot);
    auto* lamp = GameObject::Create("CabLamp", loco)->AddComponent<Light>(Light::Type::Point);
    auto* lights = loco->AddComponent<HeadlightSwitch>();
    Step();
    EXPECT_FALSE(headlight->enabled()) << "they start off";
    loco->SendMessage("OnButtonLightClick");
    EXPECT_TRUE(lights->lightsOn);
    EXPECT_TRUE(headlight->enabled());
    EXPECT_TRUE(lamp->enabled());
    loco->SendMessage("OnButtonLightClick");
    EXPECT_FALSE(headlight->enabled());
}

}  // namespace
}  // namespace ringline::test
