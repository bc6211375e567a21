#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/track/TrackLayers.h"
#include "content/world/Ground.h"
#include "content/world/GroundLayers.h"
#include "content/world/Landscape.h"
#include "content/world/RingLine.h"
#include "content/world/TerrainGround.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/render/Camera.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/terrain/Terrain.h"
#include "tools/terrain/RaiseTerrain.h"
#include "tools/terrain/TerrainNeighbor.h"

namespace content::test {
namespace {

using engine::GameObject;
using engine::Terrain;
using engine::Vec3;

// The ground alone on the engine's terrain, built once: the tests only read it.
class TerrainGroundTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        engineWorld = std::make_unique<engine::World>();
        engineWorld->BeginBuild();
        TrackLayers::Configure();
        line = RingLine::MakeSpline();
        land = std::make_unique<Landscape>(line);
        root = GameObject::Create("World");
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = engine::Camera::MAIN_CAMERA_TAG;
        cam->AddComponent<engine::Camera>();
        std::vector<engine::MeshRenderer*> trees;
        GroundOptions options;
        options.engineTerrain = true;
        Ground::Build(*root, *land, trees, options);
        treeObjects = trees.size();
        engineWorld->EndBuild();
        engineWorld->Step(1.0f / 30.0f);
    }
    static void TearDownTestSuite() {
        land.reset();
        line.reset();
        engineWorld.reset();
    }
    static Terrain* Tile(int r, int c) {
        GameObject* tile = GameObject::Find(ringline::TerrainNeighbor::TileName(r, c));
        return tile ? tile->GetComponent<Terrain>() : nullptr;
    }
    static float GroundAt(float x, float z) {
        const int c = std::clamp(static_cast<int>((x - Landscape::ORIGIN_X) / TerrainGround::TILE_SIZE), 0, TerrainGround::TILES - 1);
        const int r = std::clamp(static_cast<int>((z - Landscape::ORIGIN_Z) / TerrainGround::TILE_SIZE), 0, TerrainGround::TILES - 1);
        const Terrain* t = Tile(r, c);
        return t->SampleHeight({x, 0, z}) + t->GetPosition().y;
    }

    static inline std::unique_ptr<engine::World> engineWorld;
    static inline std::shared_ptr<TrackSpline> line;
    static inline std::unique_ptr<Landscape> land;
    static inline GameObject* root = nullptr;
    static inline std::size_t treeObjects = 0;
};

TEST_F(TerrainGroundTest, TilesAreNamedByRowAndColumnLinkedToTheirNeighboursAndCollide) {
    for (int r = 0; r < TerrainGround::TILES; ++r)
        for (int c = 0; c < TerrainGround::TILES; ++c) {
            SCOPED_TRACE(testing::Message() << "tile " << r << "_" << c);
            Terrain* t = Tile(r, c);
            ASSERT_NE(t, nullptr);
            EXPECT_NE(t->gameObject().GetComponent<engine::HeightFieldCollider>(), nullptr);
            EXPECT_NE(t->gameObject().GetComponent<ringline::TerrainNeighbor>(), nullptr);
            EXPECT_EQ(t->leftNeighbor(), c > 0 ? Tile(r, c - 1) : nullptr);
            EXPECT_EQ(t->rightNeighbor(), c + 1 < TerrainGround::TILES ? Tile(r, c + 1) : nullptr);
            EXPECT_EQ(t->topNeighbor(), r + 1 < TerrainGround::TILES ? Tile(r + 1, c) : nullptr);
            EXPECT_EQ(t->bottomNeighbor(), r > 0 ? Tile(r - 1, c) : nullptr);
        }
    // Without the debug flag nobody edits the ground.
    EXPECT_EQ(Tile(0, 0)->gameObject().GetComponent<ringline::RaiseTerrain>(), nullptr);
}

TEST_F(TerrainGroundTest, TheTerrainFollowsTheLandscapeAndStaysBelowTheRailsAlongTheLine) {
    for (float x = Landscape::ORIGIN_X + 5; x < Landscape::ORIGIN_X + Landscape::SIZE; x += 97)
        for (float z = Landscape::ORIGIN_Z + 5; z < Landscape::ORIGIN_Z + Landscape::SIZE; z += 89) {
            // On the samples it is the landscape; between them the landscape may bend more than a cell.
            const float sx = Landscape::ORIGIN_X + std::round((x - Landscape::ORIGIN_X) / TerrainGround::CELL) * TerrainGround::CELL;
            const float sz = Landscape::ORIGIN_Z + std::round((z - Landscape::ORIGIN_Z) / TerrainGround::CELL) * TerrainGround::CELL;
            ASSERT_NEAR(GroundAt(sx, sz), land->HeightAt(sx, sz), 0.05f) << sx << ", " << sz;
        }
    // The formation sits on the ground: the ground stays the formation drop below rail top, and a ray
    // down beside the track meets the terrain's collider there.
    for (float d = 0; d < line->Length(); d += 25) {
        const engine::GuideFrame f = line->LevelFrameAt(d);
        auto within = [d](SplineRange r) { return d >= r.from && d <= r.to; };
        if (within(RingLine::LONG_TUNNEL) || within(RingLine::SHORT_TUNNEL) || within(RingLine::BRIDGE)) continue;
        SCOPED_TRACE(testing::Message() << "at " << d);
        for (float side : {-4.0f, 0.0f, 4.0f}) {
            const Vec3 p = f.point + f.lateral * side;
            EXPECT_LE(GroundAt(p.x, p.z), f.point.y - Landscape::CORRIDOR_DROP + 0.02f);
        }
        engine::RaycastHit hit;
        const Vec3 beside = f.point + f.lateral * 20.0f;
        ASSERT_TRUE(engine::Physics::Raycast(beside + Vec3(0, 50, 0), {0, -1, 0}, hit, 200));
        EXPECT_NEAR(hit.point.y, GroundAt(beside.x, beside.z), 0.05f) << hit.gameObject()->name;
    }
}

TEST_F(TerrainGroundTest, TheCoverPaintsItsLayerAndTreesAreTerrainInstances) {
    struct Case { Landscape::Cover cover; int layer; };
    int found[6] = {};
    for (const Case& k : {Case{Landscape::Cover::Desert, GroundLayers::SAND}, Case{Landscape::Cover::Mountain, GroundLayers::ROCK},
                          Case{Landscape::Cover::Forest, GroundLayers::SOIL}, Case{Landscape::Cover::Field, GroundLayers::SAND}, Case{Landscape::Cover::Grass, GroundLayers::GRASS}})
        for (int r = 0; r < TerrainGround::TILES; ++r)
            for (int c = 0; c < TerrainGround::TILES; ++c) {
                const Terrain* t = Tile(r, c);
                const auto& data = *t->terrainData;
                const float cell = TerrainGround::TILE_SIZE / data.alphamapWidth();
                for (int j = 0; j < data.alphamapHeight(); j += 7)
                    for (int i = 0; i < data.alphamapWidth(); i += 7) {
                        const Vec3 o = t->GetPosition();
                        if (land->CoverAt(o.x + (i + 0.5f) * cell, o.z + (j + 0.5f) * cell) != k.cover) continue;
                        ++found[static_cast<int>(k.cover)];
                        int strongest = 0;
                        for (int l = 1; l < data.alphamapLayers(); ++l)
                            if (data.GetAlpha(i, j, l) > data.GetAlpha(i, j, strongest)) strongest = l;
                        ASSERT_EQ(strongest, k.layer) << "cover " << static_cast<int>(k.cover);
                    }
            }
    for (Landscape::Cover cover : {Landscape::Cover::Desert, Landscape::Cover::Mountain, Landscape::Cover::Forest, Landscape::Cover::Field})
        EXPECT_GT(found[static_cast<int>(cover)], 10) << "the world has no " << static_cast<int>(cover);

    EXPECT_EQ(treeObjects, 0u);
    EXPECT_EQ(GameObject::Find("Trees"), nullptr);
    int trees = 0;
    for (int r = 0; r < TerrainGround::TILES; ++r)
        for (int c = 0; c < TerrainGround::TILES; ++c) {
            const auto& data = *Tile(r, c)->terrainData;
            ASSERT_EQ(data.treePrototypes().size(), 4u);
            trees += data.treeInstanceCount();
        }
    EXPECT_GT(trees, 1000);
}

}  // namespace
}  // namespace content::test
