#include <gtest/gtest.h>

#include "TerrainFixtures.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/terrain/TerrainTextures.h"

namespace engine::test {
namespace {

float RayDown(Vec3 at) {
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({at.x, 1000, at.z}, {0, -1, 0}, hit)) << "at " << at.x << ", " << at.z;
    return hit.point.y;
}

class TerrainEditTest : public ::testing::Test {
  protected:
    // Vertices of the patch meshes on show whose height is not the data's at their sample.
    static int MeshMismatches(const Terrain& t) {
        const TerrainData& data = *t.terrainData;
        const Vec3 s = data.heightmapScale();
        int bad = 0;
        for (int pz = 0; pz < t.patchesPerSide(); ++pz)
            for (int px = 0; px < t.patchesPerSide(); ++px) {
                const MeshRenderer* r = t.PatchRenderer(px, pz);
                const Vec3 origin = r->transform().position() - t.GetPosition();
                for (const Vec3& v : r->mesh->vertices) {
                    const int x = static_cast<int>(std::lround((origin.x + v.x) / s.x));
                    const int z = static_cast<int>(std::lround((origin.z + v.z) / s.z));
                    bad += std::fabs(v.y - data.GetHeight(x, z) * s.y) > 1e-3f;
                }
            }
        return bad;
    }

    World world;
    TerrainSystem& system = world.Get<TerrainSystem>();
};

TEST_F(TerrainEditTest, SampleHeightMatchesARayDownOnTheCollider) {
    Terrain* t = MakeTile("Tile", {200, 15, -300});
    for (Vec3 p : {Vec3{201, 0, -299}, Vec3{437.3f, 0, 12.9f}, Vec3{850.5f, 0, 301.2f}, Vec3{1199, 0, 699},
                   Vec3{612.25f, 0, -55.75f}}) {
        const float sampled = t->SampleHeight(p) + t->GetPosition().y;
        EXPECT_NEAR(RayDown(p), sampled, 2e-3f) << "at " << p.x << ", " << p.z;
    }
    // The normal is the slope the ray meets.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({437.3f, 1000, 12.9f}, {0, -1, 0}, hit));
    EXPECT_GT(glm::dot(hit.normal, t->SampleNormal({437.3f, 0, 12.9f})), 0.9999f);
}

TEST_F(TerrainEditTest, AHeightEditMovesTheColliderAndThePatchMeshTogether) {
    Terrain* t = MakeTile("Tile", {0, 0, 0});
    system.UpdateFor({500, 200, 500}, 60, 720);
    const TerrainData& data = *t->terrainData;
    const Vec3 scale = data.heightmapScale();
    // A 64 x 64 plateau at 0.9 starting at sample (30, 40).
    HeightGrid block(64, 64, 0.9f);
    const Vec3 inside{(30 + 20) * scale.x, 0, (40 + 25) * scale.z};
    const float before = RayDown(inside);
    ASSERT_TRUE(t->terrainData->SetHeights(30, 40, block));
    EXPECT_NEAR(RayDown(inside), 0.9f * data.size().y, 1e-3f);
    EXPECT_NEAR(t->SampleHeight(inside), 0.9f * data.size().y, 1e-4f);
    EXPECT_GT(std::fabs(before - 0.9f * data.size().y), 1.0f);

    // Every patch shows the new heights at once, and levels built later start from them too.
    EXPECT_EQ(MeshMismatches(*t), 0);
    const Vec3 over{40 * scale.x, 120, 50 * scale.z};
    system.UpdateFor(over, 60, 720);
    EXPECT_EQ(MeshMismatches(*t), 0);
    const MeshRenderer* r = t->PatchRenderer(56 / t->patchCells(), 72 / t->patchCells());
    for (const Vec3& v : r->mesh->vertices) EXPECT_NEAR(v.y, 0.9f * data.size().y, 1e-3f);
}

TEST_F(TerrainEditTest, WritingBackAWholeMapReportsOnlyWhatChanged) {
    Terrain* t = MakeTile("Tile", {0, 0, 0});
    TerrainData& data = *t->terrainData;
    std::vector<GridRect> reports;
    data.heightsChanged.Add([&](GridRect r) { reports.push_back(r); });
    HeightGrid all = data.GetHeights(0, 0, 129, 129);
    ASSERT_TRUE(data.SetHeights(0, 0, all));
    EXPECT_TRUE(reports.empty()) << "nothing changed";
    all(40, 70) = 0.95f;
    all(44, 72) = 0.95f;
    ASSERT_TRUE(data.SetHeights(0, 0, all));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].x, 70);
    EXPECT_EQ(reports[0].y, 40);
    EXPECT_EQ(reports[0].width, 3);
    EXPECT_EQ(reports[0].height, 5);
    const Vec3 s = data.heightmapScale();
    EXPECT_NEAR(RayDown({72 * s.x, 0, 44 * s.z}), 0.95f * s.y, 1e-3f);
}

TEST_F(TerrainEditTest, BadBlocksAreRefusedAndChangeNothing) {
    Terrain* t = MakeTile("Tile", {0, 0, 0});
    TerrainData& data = *t->terrainData;
    const std::vector<float> before = data.rawHeights();
    LogCapture log;
    EXPECT_FALSE(data.SetHeights(120, 0, HeightGrid(10, 10, 1.0f)));
    EXPECT_FALSE(data.SetHeights(-1, 0, HeightGrid(2, 2, 1.0f)));
    HeightGrid nan(2, 2, 0.5f);
    nan(1, 1) = std::nanf("");
    EXPECT_FALSE(data.SetHeights(0, 0, nan));
    HeightGrid ragged(3, 3);
    ragged.values.pop_back();
    EXPECT_FALSE(data.SetHeights(0, 0, ragged));
    EXPECT_EQ(data.rawHeights(), before);
    EXPECT_TRUE(data.GetHeights(100, 100, 40, 1).empty());
    EXPECT_FALSE(data.SetAlphamaps(0, 0, AlphaGrid(2, 2, data.alphamapLayers() + 1, 0.5f)));
    EXPECT_EQ(log.Count(LogLevel::Error), 6u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "TerrainData 'Hills': SetHeights of a 10 x 10 block at (120, 0) "
                                              "reaches outside the 129 x 129 height map"));
    // Heights are clamped to the normalised range.
    ASSERT_TRUE(data.SetHeights(5, 6, HeightGrid(1, 1, 1.7f)));
    EXPECT_EQ(data.GetHeight(5, 6), 1.0f);
    EXPECT_EQ(data.GetHeights(5, 6, 1, 1)(0, 0), 1.0f);
}

TEST_F(TerrainEditTest, ANewResolutionRebuildsTheTerrainOnTheNextUpdate) {
    Terrain* t = MakeTile("Tile", {0, 0, 0});
    system.UpdateFor({500, 200, 500}, 60, 720);
    TerrainData& data = *t->terrainData;
    data.SetHeightmapResolution(33);
    // Edits between the new layout and the next update must not touch the old patches.
    ASSERT_TRUE(data.SetHeights(0, 0, HeightGrid(33, 33, 0.5f)));
    ASSERT_TRUE(data.SetHeights(30, 30, HeightGrid(3, 3, 0.75f)));
    system.UpdateFor({500, 200, 500}, 60, 720);
    EXPECT_EQ(t->patchesPerSide(), 4);
    EXPECT_EQ(MeshMismatches(*t), 0);
    EXPECT_NEAR(RayDown({990, 0, 990}), 0.75f * data.size().y, 1e-3f);
    EXPECT_NEAR(RayDown({100, 0, 100}), 0.5f * data.size().y, 1e-3f);
}

TEST_F(TerrainEditTest, ACloneDrawsWithItsOwnPatchesAndCollider) {
    Terrain* t = MakeTile("Tile", {0, 0, 0});
    system.UpdateFor({500, 200, 500}, 60, 720);
    GameObject* copy = Object::Instantiate(t->gameObject(), {2000, 0, 0}, Math::Identity());
    Terrain* c = copy->GetComponent<Terrain>();
    ASSERT_NE(c, nullptr);
    system.UpdateFor({2500, 200, 500}, 60, 720);
    int patchRoots = 0;
    for (Transform* child : copy->transform().Children()) patchRoots += child->gameObject().name == Terrain::PATCHES_OBJECT;
    EXPECT_EQ(patchRoots, 1);
    EXPECT_EQ(c->terrainData, t->terrainData);
    EXPECT_NE(c->PatchRenderer(0, 0), t->PatchRenderer(0, 0));
    EXPECT_NEAR(RayDown({2400, 0, 300}), c->SampleHeight({2400, 0, 300}), 2e-3f);
    // Both follow an edit of the shared data.
    ASSERT_TRUE(t->terrainData->SetHeights(0, 0, HeightGrid(10, 10, 1.0f)));
    EXPECT_NEAR(RayDown({2010, 0, 10}), t->terrainData->size().y, 1e-3f);
    EXPECT_NEAR(RayDown({10, 0, 10}), t->terrainData->size().y, 1e-3f);
}

TEST_F(TerrainEditTest, ResolutionsRoundToPatchFriendlySizesAndLayersKeepTheirWeights) {
    TerrainData data;
    for (auto [asked, got] : std::vector<std::pair<int, int>>{{1, 33}, {100, 129}, {513, 513}, {600, 513}, {9000, 4097}}) {
        data.SetHeightmapResolution(asked);
        EXPECT_EQ(data.heightmapResolution(), got) << "asked " << asked;
    }
    data.SetAlphamapResolution(64);
    auto layer = [](const char* name) {
        TerrainLayer l;
        l.name = name;
        return l;
    };
    ASSERT_TRUE(data.SetTerrainLayers({layer("a"), layer("b")}));
    AlphaGrid paint(1, 1, 2);
    paint(0, 0, 0) = 0.25f;
    paint(0, 0, 1) = 0.75f;
    ASSERT_TRUE(data.SetAlphamaps(3, 4, paint));
    ASSERT_TRUE(data.SetTerrainLayers({layer("a"), layer("b"), layer("c")}));
    EXPECT_EQ(data.alphamapLayers(), 3);
    EXPECT_FLOAT_EQ(data.GetAlpha(3, 4, 1), 0.75f);
    EXPECT_FLOAT_EQ(data.GetAlpha(3, 4, 2), 0.0f);
    LogCapture log;
    EXPECT_FALSE(data.SetTerrainLayers(std::vector<TerrainLayer>(5)));
    EXPECT_EQ(data.alphamapLayers(), 3);
}

TEST_F(TerrainEditTest, AlphaMapEditsRebakeTheBaseMapAndTheControlTexture) {
    auto data = HillData({0, 0, 0});
    data->SetAlphamapResolution(64);
    ASSERT_TRUE(data->SetTerrainLayers({TerrainLayer{"grass", Texture::Solid(4, 4, {0.2f, 0.6f, 0.2f, 1}), {10, 10}},
                                        TerrainLayer{"sand", Texture::Solid(4, 4, {0.9f, 0.8f, 0.5f, 1}), {10, 10}}}));
    Terrain* t = MakeTile("Tile", {0, 0, 0}, data);
    const Texture& base = *t->baseMap();
    EXPECT_NEAR(base.GetPixel(10, 20).y, 0.6f, 0.01f);
    const auto version = base.version();
    AlphaGrid sand(4, 4, 2);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) sand(r, c, 1) = 1.0f;
    ASSERT_TRUE(data->SetAlphamaps(8, 18, sand));
    EXPECT_GT(base.version(), version);
    EXPECT_NEAR(base.GetPixel(10, 20).x, 0.9f, 0.01f) << "cell (10, 20) is sand now";
    EXPECT_NEAR(base.GetPixel(10, 22).y, 0.6f, 0.01f) << "the row below the block keeps grass";
    const Texture& control = *t->splatMaterial()->splatControl;
    EXPECT_NEAR(control.GetPixel(10, 20).y, 1.0f, 0.01f);
    EXPECT_NEAR(control.GetPixel(10, 20).x, 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(t->splatMaterial()->splatTiling[1].x, 100.0f) << "1000 m over 10 m tiles";
}

}  // namespace
}  // namespace engine::test
