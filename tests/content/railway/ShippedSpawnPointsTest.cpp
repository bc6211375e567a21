#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "content/consists/ConsistTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "game/session/ConvoySpawner.h"
#include "game/session/SpawnPointSet.h"
#include "game/session/Stations.h"
#include "tests/support/TempFolder.h"
#include "tools/spawn_capture/SpawnCapture.h"

namespace ringline::test {
namespace {

using namespace engine;

// The shipped sets: every consist and direction, a marker for every vehicle at every station, all on
// the line's level (the rail height rises and falls, but no marker is left at the template's origin).
TEST(SpawnPointSetTest, ShippedSetsPlaceEveryVehicleOfEveryConsistAtEveryStation) {
    World world;
    Resources::ClearForTests();
    content::ConsistTemplates::Register();
    ASSERT_EQ(SpawnPointSet::RegisterAll(), 20);
    for (int c = 0; c < Convoys::COUNT; ++c) {
        const auto convoy = static_cast<ConvoyNames>(c);
        GameObject* consist = Object::Instantiate(
            *Resources::LoadTemplate("Convoy/" + std::string(Convoys::Name(convoy))), Vec3(0), Math::Identity());
        for (std::string_view dir : {ConvoySpawner::DIRECTION_GOING, ConvoySpawner::DIRECTION_BACK}) {
            GameObject* set = Object::Instantiate(*Resources::LoadTemplate(ConvoySpawner::SpawnPointsPath(convoy, dir)));
            for (int k = 0; k < Stations::COUNT; ++k)
                for (Transform* v : consist->transform().Children()) {
                    const std::string want = "SpawnPoint_" + std::string(Stations::SceneName(k)) + "_" + v->gameObject().name;
                    Transform* m = set->transform().Find(want);
                    ASSERT_TRUE(m) << want << " in " << dir;
                    EXPECT_GT(glm::length(m->position()), 100.0f) << want;
                }
            Object::DestroyImmediate(set);
        }
        Object::DestroyImmediate(consist);
    }
}

// The committed files are what the capture makes now: a changed consist or line needs a recapture.
TEST(SpawnPointSetTest, ShippedSetsMatchAFreshCapture) {
    World world;
    Resources::ClearForTests();
    engine::test::TempFolder temp{"ringline-capture"};
    std::string error;
    ASSERT_TRUE(tools::SpawnCapture::WriteAll(temp.Path(), error)) << error;
    const auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    };
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(temp.Path() / "SpawnPoints")) {
        ++files;
        EXPECT_EQ(read(entry.path()), read(Resources::Root() / "SpawnPoints" / entry.path().filename()))
            << entry.path().filename() << " is stale: run ringline_spawn_capture resources";
    }
    EXPECT_EQ(files, 20);
}

}  // namespace
}  // namespace ringline::test
