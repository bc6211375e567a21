#include <gtest/gtest.h>

#include <set>

#include "TerrainFixtures.h"
#include "engine/render/MeshFactory.h"

namespace engine::test {
namespace {

// A 2 x 6 x 2 m block standing on its base.
TreePrototype Block(Vec4 color) {
    auto mesh = MeshFactory::Box({2, 6, 2});
    for (Vec3& v : mesh->vertices) v.y += 3;
    mesh->MarkChanged();
    return {"Block", mesh, Material::Create(color)};
}

class TerrainTreesTest : public ::testing::Test {
  protected:
    static constexpr float EYE_HEIGHT = 2.0f;
    const Vec3 eye{100, EYE_HEIGHT, 100};

    // Flat ground with one tree at each distance (from the eye to the tree's base) along +X.
    Terrain* Planted(const std::vector<float>& distances) {
        auto data = std::make_shared<TerrainData>();
        data->SetHeightmapResolution(129);
        data->SetSize({1000, 50, 1000});
        data->SetTreePrototypes({Block({0.2f, 0.5f, 0.2f, 1}), Block({0.5f, 0.3f, 0.1f, 1})});
        std::vector<TreeInstance> trees;
        for (float d : distances) {
            TreeInstance tree;
            tree.position = {(eye.x + std::sqrt(d * d - EYE_HEIGHT * EYE_HEIGHT)) / 1000.0f, 0, eye.z / 1000.0f};
            trees.push_back(tree);
        }
        EXPECT_TRUE(data->SetTreeInstances(trees));
        Terrain* t = MakeTile("Tile", {0, 0, 0}, data);
        t->treeBillboardDistance = 50;
        t->treeCrossFadeLength = 5;
        t->treeDistance = 600;
        return t;
    }
    std::vector<MeshRenderer*> TreeMeshes(const Terrain& t) const {
        std::vector<MeshRenderer*> out;
        for (MeshRenderer* r : t.gameObject().GetComponentsInChildren<MeshRenderer>())
            if (r->gameObject().name == "Tree" && r->enabled()) out.push_back(r);
        return out;
    }

    World world;
    TerrainSystem& system = world.Get<TerrainSystem>();
};

TEST_F(TerrainTreesTest, NearTreesAreMeshesFarOnesBillboardsAndTheCrossFadeShowsBoth) {
    Terrain* t = Planted({10, 40, 52, 58, 200, 900});
    system.UpdateFor(eye, 60, 720);
    const TerrainTrees& trees = t->trees();
    const struct {
        int tree;
        bool mesh;
        bool billboard;
    } expected[] = {{0, true, false}, {1, true, false}, {2, true, true},
                    {3, false, true}, {4, false, true}, {5, false, false}};
    for (const auto& e : expected) {
        EXPECT_EQ(trees.DrawnAsMesh(e.tree), e.mesh) << "tree " << e.tree;
        EXPECT_EQ(trees.DrawnAsBillboard(e.tree), e.billboard) << "tree " << e.tree;
    }
    EXPECT_EQ(trees.meshTreeCount(), 3);
    EXPECT_EQ(trees.billboardCount(), 3);

    // The near meshes share the prototype's mesh and material, so they draw instanced.
    const auto meshes = TreeMeshes(*t);
    ASSERT_EQ(meshes.size(), 3u);
    for (MeshRenderer* r : meshes) {
        EXPECT_EQ(r->mesh, t->terrainData->treePrototypes()[0].mesh);
        EXPECT_EQ(r->material, t->terrainData->treePrototypes()[0].material);
    }

    // The billboard in the fade band is partly dissolved; those behind it are whole.
    std::set<float> alphas;
    for (MeshRenderer* r : t->gameObject().GetComponentsInChildren<MeshRenderer>())
        if (r->material == t->trees().billboardMaterial() && r->enabled())
            for (const Vec4& c : r->mesh->colors) alphas.insert(c.w);
    ASSERT_EQ(alphas.size(), 2u);
    EXPECT_NEAR(*alphas.begin(), TreeBillboardAtlas::FadeAlpha(0.4f), 1e-4f);
    EXPECT_EQ(*alphas.rbegin(), 1.0f);
}

TEST_F(TerrainTreesTest, MovingAwayTurnsMeshesIntoBillboardsAndSwitchingTreesOffHidesAll) {
    Terrain* t = Planted({10, 40});
    system.UpdateFor(eye, 60, 720);
    EXPECT_EQ(TreeMeshes(*t).size(), 2u);
    system.UpdateFor(eye - Vec3(200, 0, 0), 60, 720);
    EXPECT_EQ(TreeMeshes(*t).size(), 0u);
    EXPECT_TRUE(t->trees().DrawnAsBillboard(0));
    EXPECT_TRUE(t->trees().DrawnAsBillboard(1));
    t->drawTreesAndFoliage = false;
    system.UpdateFor(eye, 60, 720);
    EXPECT_EQ(TreeMeshes(*t).size(), 0u);
    EXPECT_EQ(t->trees().billboardCount(), 0);
}

TEST_F(TerrainTreesTest, TreesStandOnTheGroundAfterAnEditAndKeepTheirTint) {
    Terrain* t = Planted({20});
    TreeInstance tinted = t->terrainData->treeInstances()[0];
    tinted.position.z += 0.01f;
    tinted.color = {1, 0.5f, 0.5f, 1};
    tinted.heightScale = 2;
    ASSERT_TRUE(t->terrainData->AddTreeInstance(tinted));
    ASSERT_TRUE(t->terrainData->SetHeights(0, 0, HeightGrid(129, 129, 0.2f)));
    system.UpdateFor(eye + Vec3(0, 10, 0), 60, 720);
    const auto meshes = TreeMeshes(*t);
    ASSERT_EQ(meshes.size(), 2u);
    for (MeshRenderer* r : meshes) EXPECT_NEAR(r->transform().position().y, 10.0f, 1e-3f);
    const MeshRenderer* second = meshes[0]->transform().localScale().y > 1.5f ? meshes[0] : meshes[1];
    EXPECT_NE(second->material, t->terrainData->treePrototypes()[0].material);
    EXPECT_NEAR(second->material->color.y, 0.25f, 1e-4f) << "prototype green 0.5 times tint 0.5";
}

TEST_F(TerrainTreesTest, BillboardsShowTheTreeSeenFromTheSide) {
    Terrain* t = Planted({100});
    system.UpdateFor(eye, 60, 720);
    const TreeBillboardAtlas& atlas = t->trees().atlas();
    ASSERT_EQ(atlas.entries.size(), 2u);
    const auto& e = atlas.entries[0];
    EXPECT_TRUE(e.valid);
    EXPECT_FLOAT_EQ(e.height, 6.0f);
    EXPECT_FLOAT_EQ(e.width, 2.0f);
    // The block fills its picture: opaque, in the prototype's green, with the dither's alpha.
    const Texture& tex = *atlas.texture;
    const int x = static_cast<int>((e.uvMin.x + e.uvMax.x) * 0.5f * tex.width());
    const int y = static_cast<int>((e.uvMin.y + e.uvMax.y) * 0.5f * tex.height());
    const Vec4 c = tex.GetPixel(x, y);
    EXPECT_GE(c.w, 0.5f);
    EXPECT_GT(c.y, c.x);
    EXPECT_LT(tex.GetPixel(0, 0).w, 0.5f) << "outside the picture is cut out";
}

TEST_F(TerrainTreesTest, ATileWithoutTreesKeepsNoBillboardPictures) {
    Terrain* t = Planted({100});
    // Nothing drawn yet, nothing baked.
    EXPECT_FALSE(t->trees().atlas().texture);
    system.UpdateFor(eye, 60, 720);
    ASSERT_TRUE(t->trees().atlas().texture);
    EXPECT_EQ(t->trees().billboardCount(), 1);
    // The trees became scene objects: the prototypes stay, the instances go, and so do the pictures.
    ASSERT_TRUE(t->terrainData->SetTreeInstances({}));
    EXPECT_FALSE(t->trees().atlas().texture);
    EXPECT_TRUE(t->trees().atlas().entries.empty());
    EXPECT_FALSE(t->trees().billboardMaterial());
    system.UpdateFor(eye, 60, 720);
    EXPECT_EQ(t->trees().meshTreeCount(), 0);
    EXPECT_EQ(t->trees().billboardCount(), 0);
    // Painting trees again brings them back.
    TreeInstance tree;
    tree.position = {0.3f, 0, eye.z / 1000.0f};
    ASSERT_TRUE(t->terrainData->SetTreeInstances({tree}));
    system.UpdateFor(eye, 60, 720);
    ASSERT_TRUE(t->trees().atlas().texture);
    EXPECT_EQ(t->trees().billboardCount(), 1);
}

}  // namespace
}  // namespace engine::test
