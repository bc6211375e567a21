#include <gtest/gtest.h>

#include <array>
#include <map>
#include <random>
#include <set>
#include <string>

#include "TerrainFixtures.h"

namespace engine::test {
namespace {

using Side = TerrainPatchMesher::Side;

class TerrainLevelOfDetailTest : public ::testing::Test {
  protected:
    // Low over the first tile's corner, looking across: levels run from finest to coarsest.
    void View(Vec3 eye, float pixelError = 2.0f) {
        for (Terrain* t : system.terrains()) t->heightmapPixelError = pixelError;
        system.UpdateFor(eye, 60.0f, 720.0f);
    }
    std::set<int> Levels(const Terrain& t) const {
        std::set<int> out;
        for (int pz = 0; pz < t.patchesPerSide(); ++pz)
            for (int px = 0; px < t.patchesPerSide(); ++px) out.insert(t.PatchLevel(px, pz));
        return out;
    }

    World world;
    TerrainSystem& system = world.Get<TerrainSystem>();
};

TEST_F(TerrainLevelOfDetailTest, PatchesInsideATileShareEveryEdgeVertexAcrossLevels) {
    Terrain* t = MakeTile("Tile", {0, 0, 0});
    View({20, 90, 20});
    ASSERT_GE(Levels(*t).size(), 3u) << "the view should mix several levels";
    const int n = t->patchesPerSide();
    int seamsBetweenLevels = 0;
    for (int pz = 0; pz < n; ++pz)
        for (int px = 0; px < n; ++px) {
            if (px + 1 < n) {
                EXPECT_LE(std::abs(t->PatchLevel(px, pz) - t->PatchLevel(px + 1, pz)), 1);
                seamsBetweenLevels += t->PatchLevel(px, pz) != t->PatchLevel(px + 1, pz);
                EXPECT_TRUE(SameEdge(EdgePoints(*t, px, pz, Side::RIGHT), EdgePoints(*t, px + 1, pz, Side::LEFT)))
                    << "between patches " << px << "," << pz << " and " << px + 1 << "," << pz;
            }
            if (pz + 1 < n) {
                EXPECT_LE(std::abs(t->PatchLevel(px, pz) - t->PatchLevel(px, pz + 1)), 1);
                seamsBetweenLevels += t->PatchLevel(px, pz) != t->PatchLevel(px, pz + 1);
                EXPECT_TRUE(SameEdge(EdgePoints(*t, px, pz, Side::TOP), EdgePoints(*t, px, pz + 1, Side::BOTTOM)))
                    << "between patches " << px << "," << pz << " and " << px << "," << pz + 1;
            }
        }
    EXPECT_GT(seamsBetweenLevels, 4);
}

// Drawn from anywhere, the tile's surface is closed: each triangle side inside the tile is shared by exactly
// two drawn triangles, patches and merged clusters alike. A T-junction between levels or a gap inside a
// stitched patch leaves a side used once, which shows as a crack of sky.
TEST_F(TerrainLevelOfDetailTest, TheDrawnSurfaceIsClosedFromAnyViewpoint) {
    Terrain* t = MakeTile("Tile", {0, 0, 0});
    t->basemapDistance = 300;
    const Vec3 scale = t->terrainData->heightmapScale();
    const int last = t->terrainData->heightmapResolution() - 1;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-200.0f, 1200.0f), up(5.0f, 300.0f);
    int mixedViews = 0, mergedViews = 0;
    for (int view = 0; view < 12; ++view) {
        const Vec3 eye{across(random), up(random), across(random)};
        View(eye, view % 2 ? 6.0f : 2.0f);
        // A side is its two ends as sample indices (x, z) plus heights in millimetres, smaller end first.
        using End = std::array<long, 3>;
        std::map<std::pair<End, End>, int> uses;
        std::set<int> levels;
        bool merged = false;
        for (const MeshRenderer* r : t->gameObject().GetComponentsInChildren<MeshRenderer>()) {
            const std::string& name = r->gameObject().name;
            const bool ground = name.rfind("Patch", 0) == 0 || name.rfind("Cluster", 0) == 0;
            if (!r->enabled() || !r->mesh || !ground) continue;
            merged = merged || name.rfind("Cluster", 0) == 0;
            const Vec3 origin = r->transform().position();
            const Mesh& m = *r->mesh;
            auto end = [&](std::uint32_t i) {
                const Vec3 v = origin + m.vertices[i];
                return End{std::lround(v.x / scale.x), std::lround(v.z / scale.z),
                           std::lround(v.y * 1000.0f)};
            };
            for (std::size_t i = 0; i < m.indices.size(); i += 3)
                for (int k = 0; k < 3; ++k) {
                    End a = end(m.indices[i + k]), b = end(m.indices[i + (k + 1) % 3]);
                    if (b < a) std::swap(a, b);
                    ++uses[{a, b}];
                }
        }
        for (int pz = 0; pz < t->patchesPerSide(); ++pz)
            for (int px = 0; px < t->patchesPerSide(); ++px) levels.insert(t->PatchLevel(px, pz));
        mixedViews += levels.size() >= 3;
        mergedViews += merged;
        int open = 0;
        for (const auto& [side, count] : uses) {
            const End& a = side.first;
            const End& b = side.second;
            const bool border = (a[0] == b[0] && (a[0] == 0 || a[0] == last)) ||
                                (a[1] == b[1] && (a[1] == 0 || a[1] == last));
            if (count == (border ? 1 : 2)) continue;
            if (++open <= 3)
                ADD_FAILURE() << "view " << view << " from (" << eye.x << ", " << eye.y << ", " << eye.z
                              << "): side (" << a[0] << ", " << a[1] << ")-(" << b[0] << ", " << b[1]
                              << ") drawn " << count << " times";
        }
        EXPECT_EQ(open, 0) << "view " << view << " with levels " << *levels.begin() << ".." << *levels.rbegin()
                           << (merged ? ", merged clusters" : "");
    }
    EXPECT_GE(mixedViews, 6) << "most views should mix three levels or more";
    EXPECT_GE(mergedViews, 6) << "most views should merge far clusters next to single patches";
}

TEST_F(TerrainLevelOfDetailTest, StitchedPatchesCoverTheirSquareOnceWithUpwardTriangles) {
    Terrain* t = MakeTile("Tile", {0, 0, 0});
    View({20, 90, 20});
    const Vec3 scale = t->terrainData->heightmapScale();
    const float patchArea = t->patchCells() * scale.x * t->patchCells() * scale.z;
    for (int pz = 0; pz < t->patchesPerSide(); ++pz)
        for (int px = 0; px < t->patchesPerSide(); ++px) {
            const Mesh& m = *t->PatchRenderer(px, pz)->mesh;
            float area = 0;
            for (std::size_t i = 0; i < m.indices.size(); i += 3) {
                const Vec3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]],
                           c = m.vertices[m.indices[i + 2]];
                const Vec3 n = Mesh::FaceNormal(a, b, c);
                ASSERT_GT(n.y, 0.0f) << "patch " << px << "," << pz << " triangle " << i / 3;
                area += 0.5f * n.y;
            }
            EXPECT_NEAR(area, patchArea, patchArea * 1e-4f) << "patch " << px << "," << pz;
        }
}

TEST_F(TerrainLevelOfDetailTest, LinkedTilesMeetOnTheSameVerticesEvenWhenTheirEdgeDataDiffer) {
    Terrain* a = MakeTile("A", {0, 0, 0});
    // B's own first column is off by 6 m; A owns the shared edge, so B draws A's heights there.
    auto bData = HillData({1000, 0, 0});
    const int r = bData->heightmapResolution();
    HeightGrid column = bData->GetHeights(0, 0, 1, r);
    for (float& v : column.values) v += 0.05f;
    ASSERT_TRUE(bData->SetHeights(0, 0, column));
    Terrain* b = MakeTile("B", {1000, 0, 0}, bData);
    Terrain* c = MakeTile("C", {0, 0, 1000});
    a->SetNeighbors(nullptr, c, b, nullptr);
    b->SetNeighbors(a, nullptr, nullptr, nullptr);
    c->SetNeighbors(nullptr, nullptr, nullptr, a);
    View({990, 60, 30});
    const int n = a->patchesPerSide();
    bool levelsDiffer = false;
    for (int i = 0; i < n; ++i) {
        EXPECT_LE(std::abs(a->PatchLevel(n - 1, i) - b->PatchLevel(0, i)), 1);
        EXPECT_LE(std::abs(a->PatchLevel(i, n - 1) - c->PatchLevel(i, 0)), 1);
        levelsDiffer = levelsDiffer || a->PatchLevel(n - 1, i) != b->PatchLevel(0, i) ||
                       a->PatchLevel(i, n - 1) != c->PatchLevel(i, 0);
        EXPECT_TRUE(SameEdge(EdgePoints(*a, n - 1, i, Side::RIGHT), EdgePoints(*b, 0, i, Side::LEFT))) << "row " << i;
        EXPECT_TRUE(SameEdge(EdgePoints(*a, i, n - 1, Side::TOP), EdgePoints(*c, i, 0, Side::BOTTOM))) << "column " << i;
    }
    EXPECT_TRUE(levelsDiffer) << "the view should put different levels on the two sides of a seam";
}

TEST_F(TerrainLevelOfDetailTest, ANeighbourGivenNewDataPassesItsEdgeOn) {
    Terrain* a = MakeTile("A", {0, 0, 0});
    Terrain* b = MakeTile("B", {1000, 0, 0});
    a->SetNeighbors(nullptr, nullptr, b, nullptr);
    b->SetNeighbors(a, nullptr, nullptr, nullptr);
    View({990, 60, 30});
    auto raised = HillData({0, 0, 0});
    const int r = raised->heightmapResolution();
    ASSERT_TRUE(raised->SetHeights(r - 1, 0, HeightGrid(1, r, 0.95f)));
    a->terrainData = raised;
    View({990, 60, 30});
    const int n = a->patchesPerSide();
    for (int i = 0; i < n; ++i)
        EXPECT_TRUE(SameEdge(EdgePoints(*a, n - 1, i, Side::RIGHT), EdgePoints(*b, 0, i, Side::LEFT))) << "row " << i;
}

TEST_F(TerrainLevelOfDetailTest, WithoutLinksTilesKeepTheirOwnEdges) {
    auto bData = HillData({1000, 0, 0});
    HeightGrid column = bData->GetHeights(0, 0, 1, bData->heightmapResolution());
    for (float& v : column.values) v += 0.05f;
    ASSERT_TRUE(bData->SetHeights(0, 0, column));
    Terrain* a = MakeTile("A", {0, 0, 0});
    Terrain* b = MakeTile("B", {1000, 0, 0}, bData);
    View({990, 60, 30});
    EXPECT_FALSE(SameEdge(EdgePoints(*a, a->patchesPerSide() - 1, 0, Side::RIGHT), EdgePoints(*b, 0, 0, Side::LEFT)));
}

TEST_F(TerrainLevelOfDetailTest, PixelErrorTradesTrianglesForAccuracy) {
    Terrain* t = MakeTile("Tile", {0, 0, 0});
    long long previous = -1;
    for (float pixelError : {16.0f, 4.0f, 1.0f, 0.25f}) {
        View({500, 150, -200}, pixelError);
        const long long triangles = t->PatchTriangles();
        EXPECT_GT(triangles, previous) << "pixel error " << pixelError;
        previous = triangles;
    }
}

TEST_F(TerrainLevelOfDetailTest, FarPatchesShowTheBaseMapAndNearOnesBlendLayers) {
    Terrain* t = MakeTile("Tile", {0, 0, 0});
    t->basemapDistance = 400;
    View({10, 80, 10});
    const int n = t->patchesPerSide();
    EXPECT_FALSE(t->PatchUsesBaseMap(0, 0));
    EXPECT_EQ(t->PatchRenderer(0, 0)->material, t->splatMaterial());
    EXPECT_TRUE(t->PatchUsesBaseMap(n - 1, n - 1));
    EXPECT_EQ(t->PatchRenderer(n - 1, n - 1)->material, t->baseMapMaterial());
    EXPECT_EQ(t->baseMapMaterial()->texture, t->baseMap());
    EXPECT_EQ(t->splatMaterial()->splatControl->width(), t->terrainData->alphamapResolution());
}

TEST_F(TerrainLevelOfDetailTest, WhollyFarClustersDrawAsOneMergedMeshThatFollowsEdits) {
    Terrain* t = MakeTile("Tile", {0, 0, 0});
    t->basemapDistance = 400;
    View({10, 80, 10});
    const int last = t->clustersPerSide() - 1;
    ASSERT_GT(last, 0);
    EXPECT_FALSE(t->ClusterMerged(0, 0));
    ASSERT_TRUE(t->ClusterMerged(last, last));
    const int k = t->patchesPerSide() / t->clustersPerSide();
    std::size_t memberTriangles = 0;
    for (int j = 0; j < k; ++j)
        for (int i = 0; i < k; ++i) {
            const MeshRenderer* r = t->PatchRenderer(last * k + i, last * k + j);
            EXPECT_FALSE(r->enabled()) << "merged patches are not drawn twice";
            memberTriangles += r->mesh->triangleCount();
        }
    const MeshRenderer* cluster = nullptr;
    for (MeshRenderer* r : t->gameObject().GetComponentsInChildren<MeshRenderer>())
        if (r->gameObject().name == "Cluster " + std::to_string(last) + "_" + std::to_string(last)) cluster = r;
    ASSERT_NE(cluster, nullptr);
    EXPECT_TRUE(cluster->enabled());
    EXPECT_EQ(cluster->material, t->baseMapMaterial());
    EXPECT_EQ(cluster->mesh->triangleCount(), memberTriangles);

    // A plateau raised inside the merged cluster shows in its mesh at once.
    const int sample = t->terrainData->heightmapResolution() - 1 - 4;
    const float before = cluster->mesh->bounds().max.y;
    ASSERT_TRUE(t->terrainData->SetHeights(sample - 8, sample - 8, HeightGrid(9, 9, 1.0f)));
    EXPECT_NEAR(cluster->mesh->bounds().max.y, t->terrainData->size().y, 1e-3f);
    EXPECT_LT(before, t->terrainData->size().y - 1.0f);
}

TEST_F(TerrainLevelOfDetailTest, CachedLevelsAreReusedAndShadowCastingFollowsTheSetting) {
    Terrain* t = MakeTile("Tile", {0, 0, 0});
    View({20, 90, 20});
    const Mesh* first = t->PatchRenderer(0, 0)->mesh.get();
    View({900, 300, 900});
    View({20, 90, 20});
    EXPECT_EQ(t->PatchRenderer(0, 0)->mesh.get(), first) << "coming back reuses the cached mesh";
    t->castShadows = false;
    View({20, 90, 20});
    EXPECT_FALSE(t->PatchRenderer(0, 0)->castShadows);
    EXPECT_FALSE(t->PatchRenderer(3, 5)->castShadows);
}

TEST_F(TerrainLevelOfDetailTest, TheFrameLoopUpdatesLevelsFromTheMainCamera) {
    Terrain* t = MakeTile("Tile", {0, 0, 0});
    t->heightmapPixelError = 2;
    GameObject* cam = GameObject::Create("Camera");
    cam->tag = Camera::MAIN_CAMERA_TAG;
    cam->AddComponent<Camera>();
    cam->transform().SetPosition({20, 90, 20});
    world.Step(0.02f);
    const int nearLevel = t->PatchLevel(0, 0);
    const int farLevel = t->PatchLevel(t->patchesPerSide() - 1, t->patchesPerSide() - 1);
    EXPECT_LT(nearLevel, farLevel);
}

}  // namespace
}  // namespace engine::test
