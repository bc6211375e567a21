#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "TerrainToolsFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "tools/terrain/TerrainTreeToObject.h"

namespace ringline::test {
namespace {

using engine::Vec3;

// Tile corner and size: trees are placed in world metres and stored normalised over it.
const Vec3 CORNER{100, 5, 200};
const Vec3 SIZE{100, 50, 100};
constexpr float SURFACE = 5 + 0.2f * 50;  // the tile's flat ground
constexpr int GROUND_LAYER = 9;
constexpr float GROUND_TOP = SURFACE + 1.0f;

class TerrainTreeToObjectTest : public TerrainToolsFixture {
  protected:
    void SetUp() override {
        for (int i = 0; i < 6; ++i)
            templates.push_back({"Trees/" + std::to_string(i), [i] {
                                     // A trunk a ray from above can meet.
                                     auto* tree = engine::GameObject::Create("Tree" + std::to_string(i));
                                     tree->AddComponent<engine::BoxCollider>()->SetSize({1, 8, 1});
                                     return tree;
                                 }});
        tool = engine::GameObject::Create("Tools")->AddComponent<TerrainTreeToObject>();
        for (const engine::ObjectTemplate& t : templates) tool->listOfTreeTemplates.push_back(&t);
        tool->treesParent = &engine::GameObject::Create("Trees")->transform();
    }

    static std::shared_ptr<engine::TerrainData> Planted(const std::vector<Vec3>& worldTrees, Vec3 corner) {
        auto data = FlatData(33, SIZE, 0.2f);
        data->SetTreePrototypes({{"Pine", engine::MeshFactory::Box({1, 4, 1}), engine::Material::Create()}});
        std::vector<engine::TreeInstance> trees;
        for (Vec3 p : worldTrees) {
            engine::TreeInstance tree;
            tree.position = (p - corner) / SIZE;
            trees.push_back(tree);
        }
        EXPECT_TRUE(data->SetTreeInstances(trees));
        return data;
    }

    // A thin slab of ground above the terrain, on a layer that collides with nothing.
    static void Ground(const std::string& name, float x0, float z0) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->layer = GROUND_LAYER;
        go->transform().SetPosition({x0 + 25, GROUND_TOP - 0.1f, z0 + 25});
        go->AddComponent<engine::BoxCollider>()->SetSize({50, 0.2f, 50});
    }

    std::vector<engine::Transform*> Created() const { return tool->treesParent->Children(); }

    std::vector<engine::ObjectTemplate> templates;
    TerrainTreeToObject* tool = nullptr;
};

TEST_F(TerrainTreeToObjectTest, EachTreeTakesATemplateOfTheGroundItsRayMeetsFirst) {
    for (int l = 0; l < 32; ++l) engine::Physics::IgnoreLayerCollision(GROUND_LAYER, l);
    Ground("Forest floor", 100, 200);
    Ground("Sand of the Desert", 150, 200);
    Ground("Mountain rock", 100, 250);
    Ground("Lake", 150, 250);
    // Twenty trees over each slab.
    struct Region {
        float x0, z0;
        std::set<std::string> allowed;
    };
    const Region regions[] = {{100, 200, {"Tree2", "Tree3"}},
                              {150, 200, {"Tree0", "Tree1"}},
                              {100, 250, {"Tree4", "Tree5"}},
                              {150, 250, {"Tree0"}}};
    std::vector<Vec3> positions;
    for (const Region& r : regions)
        for (int k = 0; k < 20; ++k) positions.push_back({r.x0 + 5 + 2 * k, 0, r.z0 + 10 + k});
    tool->listOfTerrains = {Tile("Main Terrain_Slice_0_0", CORNER, Planted(positions, CORNER))};
    tool->Convert();

    const std::vector<engine::Transform*> created = Created();
    ASSERT_EQ(created.size(), positions.size());
    std::map<int, std::set<std::string>> seen;
    for (engine::Transform* t : created) {
        const Vec3 p = t->position();
        const int region = (p.x >= 150 ? 1 : 0) + (p.z >= 250 ? 2 : 0);
        EXPECT_TRUE(regions[region].allowed.count(t->gameObject().name))
            << t->gameObject().name << " at " << p.x << ", " << p.z;
        seen[region].insert(t->gameObject().name);
        EXPECT_NEAR(p.y, GROUND_TOP + 2, 1e-3f);
        EXPECT_EQ(t->rotation(), engine::Math::Identity());
    }
    // Both templates of a kind are drawn.
    for (int region = 0; region < 4; ++region) EXPECT_EQ(seen[region], regions[region].allowed) << region;
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(TerrainTreeToObjectTest, ATreeOverBareTerrainOrOverNothingTakesTheFirstTemplate) {
    tool->offsetY = 3;
    engine::Terrain* tile = Tile("Main Terrain_Slice_0_0", CORNER, Planted({{120, 0, 230}}, CORNER));
    // A terrain without a collider: nothing under its tree stops the ray.
    const Vec3 far{1000, 0, 1000};
    engine::GameObject* bare = engine::GameObject::Create("Bare");
    bare->transform().SetPosition(far);
    auto* unseen = bare->AddComponent<engine::Terrain>(Planted({{1050, far.y + 20, 1040}}, far));
    tool->listOfTerrains = {tile, unseen};
    tool->Convert();

    const std::vector<engine::Transform*> created = Created();
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[0]->gameObject().name, "Tree0");
    EXPECT_NEAR(created[0]->position().y, SURFACE + 3, 1e-3f);
    EXPECT_EQ(created[1]->gameObject().name, "Tree0");
    const Vec3 p = created[1]->position();
    EXPECT_NEAR(p.x, 1050, 1e-3f);
    EXPECT_NEAR(p.y, far.y + 20 + 1000, 1e-3f);
    EXPECT_NEAR(p.z, 1040, 1e-3f);
}

TEST_F(TerrainTreeToObjectTest, TreesStandingCloseAllStandOnTheGround) {
    Ground("Forest floor", 100, 200);
    tool->listOfTerrains = {
        Tile("Main Terrain_Slice_0_0", CORNER, Planted({{120, 0, 230}, {120.3f, 0, 230.2f}}, CORNER))};
    tool->Convert();
    const std::vector<engine::Transform*> created = Created();
    ASSERT_EQ(created.size(), 2u);
    for (engine::Transform* t : created) {
        EXPECT_NE(t->gameObject().name, "Tree0");
        EXPECT_NEAR(t->position().y, GROUND_TOP + 2, 1e-3f);
    }
}

TEST_F(TerrainTreeToObjectTest, ASceneBuildConvertsWhenTheSceneStarts) {
    // Colliders made in an open build join the physics only when it ends, so a build cannot convert.
    world.BeginBuild();
    Ground("Forest floor", 100, 200);
    tool->listOfTerrains = {Tile("Main Terrain_Slice_0_0", CORNER, Planted({{120, 0, 230}}, CORNER))};
    tool->convertOnStart = true;
    world.EndBuild();
    EXPECT_TRUE(Created().empty());
    world.Step(0.02f);
    const std::vector<engine::Transform*> created = Created();
    ASSERT_EQ(created.size(), 1u);
    EXPECT_NE(created[0]->gameObject().name, "Tree0");
    EXPECT_NEAR(created[0]->position().y, GROUND_TOP + 2, 1e-3f);
}

TEST_F(TerrainTreeToObjectTest, TooFewOrMissingTemplatesAreRefusedBeforeAnyTreeIsMade) {
    tool->listOfTerrains = {Tile("Main Terrain_Slice_0_0", CORNER, Planted({{120, 0, 230}}, CORNER))};
    tool->listOfTreeTemplates.pop_back();
    tool->Convert();
    EXPECT_TRUE(ErrorHas("5 tree templates given"));
    tool->listOfTreeTemplates.push_back(nullptr);
    tool->Convert();
    EXPECT_TRUE(ErrorHas("tree template 5 is missing"));
    EXPECT_TRUE(Created().empty());
}

}  // namespace
}  // namespace ringline::test
