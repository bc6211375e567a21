#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/session/SaveSpawnPoints.h"
#include "game/session/SpawnPointSet.h"
#include "game/session/Stations.h"

namespace ringline::test {
namespace {

using namespace engine;

TEST(SpawnPointSetTest, RoundTripsAndRefusesMalformedFiles) {
    SpawnPointSet set;
    set.markers.push_back({"SpawnPoint_Station01_Engine", {1.5f, 20, -3}, Math::Euler(0, 90, 0)});
    std::string error;
    auto back = SpawnPointSet::FromJson(set.ToJson(), error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->markers.size(), 1u);
    EXPECT_EQ(back->markers[0].name, "SpawnPoint_Station01_Engine");
    EXPECT_EQ(back->markers[0].position, Vec3(1.5f, 20, -3));
    EXPECT_LT(Math::Angle(back->markers[0].rotation, Math::Euler(0, 90, 0)), 0.01f);
    for (const char* bad : {"", "[]", "{\"markers\": 3}", "{\"markers\": [{\"name\": \"a\"}]}",
                            "{\"markers\": [{\"name\": \"a\", \"position\": [1, 2], \"rotation\": [1, 0, 0, 0]}]}",
                            "{\"markers\": [{\"name\": \"a\", \"position\": [1, 2, 3], \"rotation\": [0, 0, 0, 0]}]}"}) {
        error.clear();
        EXPECT_FALSE(SpawnPointSet::FromJson(bad, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(SaveSpawnPointsTest, RecordsOneMarkerPerVehicleNamedAfterItsNearestStation) {
    World world;
    GameObject* stations = GameObject::Create("Stations");
    GameObject::Create("Station01", stations)->transform().SetPosition({0, 0, 0});
    GameObject::Create("Station02", stations)->transform().SetPosition({100, 0, 0});
    GameObject* convoy = GameObject::Create("Convoy");
    const float xs[] = {10, 20, 30, 40, 80};
    for (int i = 0; i < 5; ++i) GameObject::Create("V" + std::string(1, static_cast<char>('A' + i)), convoy)->transform().SetPosition({xs[i], 0, 0});
    GameObject* parent = GameObject::Create("Markers");
    GameObject* trigger = GameObject::Create("Capture");
    auto* capture = trigger->AddComponent<SaveSpawnPoints>();
    capture->convoy = &convoy->transform();
    capture->stationParent = &stations->transform();
    capture->spawnPointsParent = &parent->transform();
    capture->SaveSpawnPoint();
    ASSERT_EQ(parent->transform().childCount(), 5);
    EXPECT_EQ(parent->transform().GetChild(0)->gameObject().name, "SpawnPoint_Station01_VA");
    EXPECT_EQ(parent->transform().GetChild(4)->gameObject().name, "SpawnPoint_Station02_VE");
    EXPECT_EQ(parent->transform().GetChild(4)->position(), Vec3(80, 0, 0));
}

}  // namespace
}  // namespace ringline::test
