#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "game/session/ConvoySpawner.h"
#include "game/session/SpawnPointSet.h"
#include "game/session/Stations.h"
#include "tests/game/session/SessionFixture.h"

namespace ringline::test {
namespace {

using namespace engine;

// Every stop point of the line and a two-vehicle consist with a spawn-point set for each direction
// whose markers sit at a height that names the station they belong to.
class ConvoySpawnerTest : public SessionFixture {
  protected:
    void SetUp() override {
        SessionFixture::SetUp();
        Resources::RegisterTemplate("Convoy/CONVOY_LS08", [] {
            GameObject* root = GameObject::Create("CONVOY_LS08");
            root->tag = "Convoy";
            GameObject::Create("Engine", root);
            GameObject::Create("Coach", root);
            return root;
        });
        for (const char* dir : {"GOING", "BACK"}) {
            SpawnPointSet set;
            for (int k = 0; k < Stations::COUNT; ++k)
                for (const char* v : {"Engine", "Coach"})
                    set.markers.push_back({"SpawnPoint_" + std::string(Stations::SceneName(k)) + "_" + v,
                                           {std::string(v) == "Engine" ? 1.0f : 2.0f, static_cast<float>(k),
                                            std::string(dir) == "GOING" ? 1.0f : -1.0f},
                                           Math::Identity()});
            WriteResource(std::string("SpawnPoints/SPAWN_POINTS_CONVOY_LS08_") + dir + ".json", set.ToJson());
        }
        ASSERT_EQ(SpawnPointSet::RegisterAll(), 2);
        auto* spawner = GameObject::Create("ConvoySpawner")->AddComponent<ConvoySpawner>();
        auto mesh = MeshFactory::Box({1, 1, 1});
        for (int k = 0; k < Stations::COUNT; ++k)
            for (const char* dir : {"GOING", "BACK"}) {
                std::string name = ConvoySpawner::StopPointName(k, dir);
                if (k == 2 && std::string(dir) == "GOING") name = "stop_point_station03_going";  // case differs
                GameObject* p = GameObject::Create(name);
                p->AddComponent<MeshRenderer>(mesh, Material::Create())->SetEnabled(false);
                GameObject::Create("Gate", p)->AddComponent<MeshRenderer>(mesh, Material::Create())->SetEnabled(false);
                GameObject::Create("Lamp", p)->AddComponent<Light>()->SetEnabled(false);
                spawner->listOfStopPoints.emplace_back(p);
            }
    }
    static std::vector<std::string> ActiveStopPoints() {
        std::vector<std::string> out;
        for (auto& p : ConvoySpawner::instance->listOfStopPoints)
            if (p->activeSelf()) out.push_back(p->name);
        return out;
    }
};

TEST_F(ConvoySpawnerTest, PlacesEachVehicleOnItsMarkerAtTheFirstStationAndSwitchesOnTheEnabledStops) {
    // "StationsList,4,5,6," "StationsEnabled,1,0,1," not inverted: direction BACK from station 4.
    ConvoySpawner::SetMissionParams({4, 5, 6}, {true, false, true}, ConvoyNames::CONVOY_LS08, false);
    GameObject* convoy = ConvoySpawner::instance->convoy.get();
    ASSERT_TRUE(convoy);
    EXPECT_EQ(convoy->transform().GetChild(0)->position(), Vec3(1, 4, -1));
    EXPECT_EQ(convoy->transform().GetChild(1)->position(), Vec3(2, 4, -1));
    EXPECT_EQ(ActiveStopPoints(), std::vector<std::string>{"STOP_POINT_Station11_BACK"});
    GameObject* stop = GameObject::Find("STOP_POINT_Station11_BACK");
    EXPECT_TRUE(stop->GetComponent<MeshRenderer>()->enabled());
    EXPECT_TRUE(stop->transform().GetChild(0)->gameObject().GetComponent<MeshRenderer>()->enabled());
    EXPECT_TRUE(stop->transform().GetChild(1)->gameObject().GetComponent<Light>()->enabled());
    EXPECT_EQ(Prefs::GetString(ConvoySpawner::KEY_CURRENT_CONVOY), "convoy_ls08");
    EXPECT_EQ(Prefs::GetString(ConvoySpawner::KEY_CURRENT_STATION), "station05");

    ConvoySpawner::SetMissionParams({4, 5, 6}, {true, true, true}, ConvoyNames::CONVOY_LS08, false);
    EXPECT_EQ(ActiveStopPoints(), (std::vector<std::string>{"STOP_POINT_Station12_BACK", "STOP_POINT_Station11_BACK"}));
}

TEST_F(ConvoySpawnerTest, ShowingAMissionAgainLeavesOneConsistAndMatchesStopNamesWithoutCase) {
    ConvoySpawner::SetMissionParams({1, 2}, {true, true}, ConvoyNames::CONVOY_LS08, true);
    world.RunFrames(1, 0.02f);
    ConvoySpawner::SetMissionParams({1, 2}, {true, true}, ConvoyNames::CONVOY_LS08, true);
    world.RunFrames(1, 0.02f);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Convoy").size(), 1u);
    EXPECT_EQ(ConvoySpawner::instance->convoy->transform().GetChild(0)->position(), Vec3(1, 1, 1));
    EXPECT_EQ(ActiveStopPoints(), std::vector<std::string>{"stop_point_station03_going"});
}

TEST_F(ConvoySpawnerTest, MarkerAlphaSwingsBetweenItsBoundsInAboutPointSevenSeconds) {
    auto material = Material::Create({1, 0.5f, 0, 0.85f});
    ConvoySpawner::instance->currentMaterial = material;
    float t = 0;
    while (ConvoySpawner::instance->faiding && t < 5) {
        world.RunFrames(1, 0.02f);
        t += 0.02f;
    }
    EXPECT_NEAR(t, 0.7f, 0.05f);
    EXPECT_LT(material->color.w, 0.15f);
    EXPECT_FLOAT_EQ(material->color.y, 0.5f);
}

TEST(ConvoyNamesTest, EntriesMapToTheirConsistsWithTheOneException) {
    EXPECT_EQ(Convoys::ForEntry("LK06A"), ConvoyNames::CONVOY_LK06);
    EXPECT_EQ(Convoys::ForEntry("BULET_TRAIN"), ConvoyNames::CONVOY_BULET_TRAIN);
    EXPECT_EQ(Convoys::ForEntry("ls08"), std::nullopt);
    EXPECT_EQ(Convoys::Name(ConvoyNames::CONVOY_DELOREAN), "CONVOY_DELOREAN");
}

}  // namespace
}  // namespace ringline::test
