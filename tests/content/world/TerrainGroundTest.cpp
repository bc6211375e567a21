/*
 * Builds the ground in a small world and compares tiles, heights, painted layers, colours, trees
 * and ground-kind objects with the Landscape they come from. SetUpTestSuite does this once; the
 * tests then fetch tiles through Tile, measure heights through GroundAt and ask the landscape what
 * should be there. The static members carry the world, spline and landscape from test to test.
 * Painted trees have to be counted before the world's first step, because that step replaces them
 * with objects. Two tests change shared state: one moves the main camera, the other switches the
 * application platform and puts it back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "content/track/TrackLayers.h"
#include "content/world/Ground.h"
#include "content/world/GroundLayers.h"
#include "content/world/GroundTerrainTuning.h"
#include "content/world/GroundTreePlanter.h"
#include "content/world/Landscape.h"
#include "content/world/RingLine.h"
#include "content/world/TerrainGround.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/render/Camera.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/platform/Application.h"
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
    // The spline has to exist before the landscape made from it, and the landscape before
    // Ground::Build. The single Step comes last, so the tests see the world with its trees already
    // planted.
    static void SetUpTestSuite() {
        engineWorld = std::make_unique<engine::World>();
        engineWorld->BeginBuild();
        TrackLayers::Configure();
        line = RingLine::MakeSpline();
        land = std::make_unique<Landscape>(line);
        root = GameObject::Create("World");
        // The detail test fetches this camera again through Camera::main(), so it carries the main
        // camera tag.
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = engine::Camera::MAIN_CAMERA_TAG;
        cam->AddComponent<engine::Camera>();
        GameObject* ground = Ground::Build(*root, *land);
        engineWorld->EndBuild();
        // After the step below every tile reports zero trees, so a count taken later would be 0
        // and the tree tests would have nothing to compare with.
        for (int r = 0; r < TerrainGround::TILES; ++r)
            for (int c = 0; c < TerrainGround::TILES; ++c) paintedTrees += Tile(r, c)->terrainData->treeInstanceCount();
        // The planter starts with the first frame.
        engineWorld->Step(1.0f / 30.0f);
        // These are plain pointers to renderers that belong to the world's objects; the suite
        // doesn't own them.
        treeRenderers = ground->GetComponent<GroundTreePlanter>()->planted;
    }
    // Runs in the reverse order of the set-up: the landscape, then the spline it was made from,
    // and the world last.
    static void TearDownTestSuite() {
        land.reset();
        line.reset();
        engineWorld.reset();
    }
    // Returns null when no object has the tile's name. The naming test asserts on that; most other
    // callers use the result straight away and rely on every row and column from 0 to TILES - 1
    // being present.
    static Terrain* Tile(int r, int c) {
        GameObject* tile = GameObject::Find(ringline::TerrainNeighbor::TileName(r, c));
        return tile ? tile->GetComponent<Terrain>() : nullptr;
    }
    // World height of the terrain surface at a point. SampleHeight answers relative to the tile,
    // so the tile's own y is added.
    static float GroundAt(float x, float z) {
        // Columns grow with x and rows with z. A point 1.5 tiles from the origin falls in column
        // 1; one exactly on the far edge would give TILES, one too many, and the clamp brings it
        // back to the last tile.
        const int c = std::clamp(static_cast<int>((x - Landscape::ORIGIN_X) / TerrainGround::TILE_SIZE), 0, TerrainGround::TILES - 1);
        const int r = std::clamp(static_cast<int>((z - Landscape::ORIGIN_Z) / TerrainGround::TILE_SIZE), 0, TerrainGround::TILES - 1);
        const Terrain* t = Tile(r, c);
        return t->SampleHeight({x, 0, z}) + t->GetPosition().y;
    }

    static inline std::unique_ptr<engine::World> engineWorld;
    static inline std::shared_ptr<TrackSpline> line;
    static inline std::unique_ptr<Landscape> land;
    static inline GameObject* root = nullptr;
    // Total over all tiles as painted, before the planter ran; the tree test expects exactly this
    // many objects.
    static inline int paintedTrees = 0;
    static inline std::vector<engine::MeshRenderer*> treeRenderers;
};

// A tile at the rim must have no neighbour on its outer side. Tile(0, 0), for example, has none to
// the left or below, Tile(0, 1) on its right and Tile(1, 0) above it, since a higher row means a
// larger z.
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

// Two separate checks: heights on a coarse grid over the whole land, then the strip along the
// line, where the ground must not rise into the track.
TEST_F(TerrainGroundTest, TheTerrainFollowsTheLandscapeAndStaysBelowTheRailsAlongTheLine) {
    for (float x = Landscape::ORIGIN_X + 5; x < Landscape::ORIGIN_X + Landscape::SIZE; x += 97)
        for (float z = Landscape::ORIGIN_Z + 5; z < Landscape::ORIGIN_Z + Landscape::SIZE; z += 89) {
            // On the samples it is the landscape; between them the landscape may bend more than a cell.
            const float sx = Landscape::ORIGIN_X + std::round((x - Landscape::ORIGIN_X) / TerrainGround::CELL) * TerrainGround::CELL;
            // Rounding moves the probe onto the nearest height sample: an offset of 2.6 cells
            // becomes 3 cells. Close to the far edge this can land on the edge itself, which
            // GroundAt still handles through its clamp.
            const float sz = Landscape::ORIGIN_Z + std::round((z - Landscape::ORIGIN_Z) / TerrainGround::CELL) * TerrainGround::CELL;
            ASSERT_NEAR(GroundAt(sx, sz), land->HeightAt(sx, sz), 0.05f) << sx << ", " << sz;
        }
    // The formation sits on the ground: the ground stays the formation drop below rail top, and a ray
    // down beside the track meets the terrain's collider there.
    for (float d = 0; d < line->Length(); d += 25) {
        const engine::GuideFrame f = line->LevelFrameAt(d);
        // Both ends of a range count as inside. In tunnels and on the bridge the ground isn't tied
        // to the height of the rails, so those stretches are left out.
        auto within = [d](SplineRange r) { return d >= r.from && d <= r.to; };
        if (within(RingLine::LONG_TUNNEL) || within(RingLine::SHORT_TUNNEL) || within(RingLine::BRIDGE)) continue;
        SCOPED_TRACE(testing::Message() << "at " << d);
        // Only an upper limit: under the track and 4 to either side the ground may lie deeper than
        // the drop, but no more than 0.02 above it.
        for (float side : {-4.0f, 0.0f, 4.0f}) {
            const Vec3 p = f.point + f.lateral * side;
            EXPECT_LE(GroundAt(p.x, p.z), f.point.y - Landscape::CORRIDOR_DROP + 0.02f);
        }
        engine::RaycastHit hit;
        const Vec3 beside = f.point + f.lateral * 20.0f;
        // Every layer except that of the ground kinds. Those objects float slightly above the
        // terrain and would otherwise be hit first.
        const std::uint32_t notKinds = ~engine::CollisionMatrix::Bit(TerrainGround::GROUND_KIND_LAYER);
        // The ray starts 50 above the rail point and is 200 long, so it reaches ground down to 150
        // below it.
        ASSERT_TRUE(engine::Physics::Raycast(beside + Vec3(0, 50, 0), {0, -1, 0}, hit, 200, notKinds));
        EXPECT_NEAR(hit.point.y, GroundAt(beside.x, beside.z), 0.05f) << hit.gameObject()->name;
    }
}

// For each cover in turn, visits every seventh alphamap cell in both directions and, where the
// landscape has that cover, expects the matching layer to carry the greatest weight.
TEST_F(TerrainGroundTest, TheCoverPaintsItsLayer) {
    struct Case { Landscape::Cover cover; int layer; };
    // Indexed by the numeric value of the cover, so a cover listed below must have a value from 0
    // to 5.
    int found[6] = {};
    // Desert and Field both expect sand; this test can't tell them apart by layer, only the colour
    // test looks at their tones.
    for (const Case& k : {Case{Landscape::Cover::Desert, GroundLayers::SAND}, Case{Landscape::Cover::Mountain, GroundLayers::ROCK},
                          Case{Landscape::Cover::Forest, GroundLayers::SOIL}, Case{Landscape::Cover::Field, GroundLayers::SAND}, Case{Landscape::Cover::Grass, GroundLayers::GRASS}})
        for (int r = 0; r < TerrainGround::TILES; ++r)
            for (int c = 0; c < TerrainGround::TILES; ++c) {
                const Terrain* t = Tile(r, c);
                const auto& data = *t->terrainData;
                // Side of one alphamap cell. With tiles of 1000 and 500 cells it would be 2, and
                // the centre of cell 3 would lie at 7. The width serves both axes, so the map is
                // taken to be square.
                const float cell = TerrainGround::TILE_SIZE / data.alphamapWidth();
                for (int j = 0; j < data.alphamapHeight(); j += 7)
                    for (int i = 0; i < data.alphamapWidth(); i += 7) {
                        const Vec3 o = t->GetPosition();
                        if (land->CoverAt(o.x + (i + 0.5f) * cell, o.z + (j + 0.5f) * cell) != k.cover) continue;
                        ++found[static_cast<int>(k.cover)];
                        // Weights of 0.2, 0.5 and 0.3 give layer 1. The comparison is strict, so
                        // on a tie the lower layer index stays.
                        int strongest = 0;
                        for (int l = 1; l < data.alphamapLayers(); ++l)
                            if (data.GetAlpha(i, j, l) > data.GetAlpha(i, j, strongest)) strongest = l;
                        ASSERT_EQ(strongest, k.layer) << "cover " << static_cast<int>(k.cover);
                    }
            }
    // Without a minimum the loop above would also pass on a world where a cover never occurs.
    // Grass is checked where it is found but has no minimum.
    for (Landscape::Cover cover : {Landscape::Cover::Desert, Landscape::Cover::Mountain, Landscape::Cover::Forest, Landscape::Cover::Field})
        EXPECT_GT(found[static_cast<int>(cover)], 10) << "the world has no " << static_cast<int>(cover);

}

// Relies on the step made in SetUpTestSuite: by now the planter has turned each painted tree into
// a child of "Trees".
TEST_F(TerrainGroundTest, PaintedTreesBecomeObjectsChosenByTheGroundKindUnderThem) {
    ASSERT_GT(paintedTrees, 1000);
    GameObject* planted = GameObject::Find("Trees");
    ASSERT_NE(planted, nullptr);
    // Equal counts mean that no painted tree was lost on the way and none was planted twice.
    ASSERT_EQ(static_cast<int>(planted->transform().Children().size()), paintedTrees);
    EXPECT_EQ(static_cast<int>(treeRenderers.size()), paintedTrees);
    // The tiles no longer draw them a second time.
    for (int r = 0; r < TerrainGround::TILES; ++r)
        for (int c = 0; c < TerrainGround::TILES; ++c) EXPECT_EQ(Tile(r, c)->terrainData->treeInstanceCount(), 0);
    int checked = 0;
    for (engine::Transform* child : planted->transform().Children()) {
        const Vec3 p = child->position();
        const std::string& kind = child->gameObject().name;
        SCOPED_TRACE(testing::Message() << kind << " at " << p.x << ", " << p.z);
        // On the ground, neither floating nor buried.
        ASSERT_NEAR(p.y, GroundAt(p.x, p.z), 0.1f);
        // The kinds are laid per height cell, by the cover at its centre.
        const float cx = Landscape::ORIGIN_X + (std::floor((p.x - Landscape::ORIGIN_X) / TerrainGround::CELL) + 0.5f) * TerrainGround::CELL;
        // Floor plus a half gives the centre of the cell: an offset of 7.3 cells becomes 7.5.
        // Where a border between covers runs through a cell, the cover at the tree's own position
        // could differ from the one that chose its kind.
        const float cz = Landscape::ORIGIN_Z + (std::floor((p.z - Landscape::ORIGIN_Z) / TerrainGround::CELL) + 0.5f) * TerrainGround::CELL;
        // Rocks are accepted in desert and mountain, pines everywhere but the desert. Any other
        // cover, fields included, must carry no tree and ends in the failure below.
        switch (land->CoverAt(cx, cz)) {
            case Landscape::Cover::Desert: EXPECT_TRUE(kind == "Cactus" || kind == "Rock"); break;
            case Landscape::Cover::Mountain: EXPECT_TRUE(kind == "Pine" || kind == "Rock"); break;
            case Landscape::Cover::Forest:
            case Landscape::Cover::Grass: EXPECT_TRUE(kind == "Pine" || kind == "Broadleaf"); break;
            default: ADD_FAILURE() << "a tree on ground with no trees";
        }
        ++checked;
    }
    EXPECT_GT(checked, 1000);
}

// Checks the kinds from both sides: under each tree there must be one with the fitting name at the
// fixed lift, and far from trees and line there must be none.
TEST_F(TerrainGroundTest, GroundKindObjectsLieJustAboveTheTerrainUnderEveryTreeAndCollideWithNothing) {
    const std::uint32_t kindMask = engine::CollisionMatrix::Bit(TerrainGround::GROUND_KIND_LAYER);
    // The loop includes the kind layer itself, so kinds ignore each other too. Ignored collisions
    // don't hide them from raycasts, which the rays below depend on.
    for (int layer = 0; layer < engine::CollisionMatrix::LAYERS; ++layer)
        EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(TerrainGround::GROUND_KIND_LAYER, layer)) << layer;
    // Floor rather than a plain cast, so that a point just below the origin gets cell -1 (from
    // -0.4, say) and not cell 0, which belongs to the land.
    auto cellOf = [](float x, float z) {
        return std::pair{static_cast<int>(std::floor((x - Landscape::ORIGIN_X) / TerrainGround::CELL)),
                         static_cast<int>(std::floor((z - Landscape::ORIGIN_Z) / TerrainGround::CELL))};
    };
    // Cells that hold at least one tree; several trees in one cell leave a single entry.
    std::set<std::pair<int, int>> wooded;
    GameObject* planted = GameObject::Find("Trees");
    ASSERT_NE(planted, nullptr);
    int found = 0;
    for (engine::Transform* child : planted->transform().Children()) {
        const Vec3 p = child->position();
        wooded.insert(cellOf(p.x, p.z));
        const float cx = Landscape::ORIGIN_X + (cellOf(p.x, p.z).first + 0.5f) * TerrainGround::CELL;
        const float cz = Landscape::ORIGIN_Z + (cellOf(p.x, p.z).second + 0.5f) * TerrainGround::CELL;
        const Landscape::Cover cover = land->CoverAt(cx, cz);
        // Part of the name the object under the tree must contain. Grass has no kind of its own
        // here: its trees stand on "Forest" like those of the woods.
        const char* expected = cover == Landscape::Cover::Desert     ? "Desert"
                               : cover == Landscape::Cover::Mountain ? "Mountain"
                                                                     : "Forest";
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.z);
        engine::RaycastHit hit;
        // Straight down from y 1000 to y -1000, seeing nothing but the kind layer.
        ASSERT_TRUE(engine::Physics::Raycast({p.x, 1000, p.z}, {0, -1, 0}, hit, 2000, kindMask));
        EXPECT_NE(hit.gameObject()->name.find(expected), std::string::npos) << hit.gameObject()->name;
        EXPECT_NEAR(hit.point.y, GroundAt(p.x, p.z) + TerrainGround::GROUND_KIND_LIFT, 0.01f);
        // The first hit of a ray on every layer is the kind, not the terrain under it.
        ASSERT_TRUE(engine::Physics::Raycast({p.x, 1000, p.z}, {0, -1, 0}, hit));
        EXPECT_EQ(hit.gameObject()->layer, TerrainGround::GROUND_KIND_LAYER);
        ++found;
    }
    EXPECT_GT(found, 1000);
    // Cells without a tree carry none (a tree painted there and dropped for the line leaves one, so
    // only cells far from every tree are sure).
    int bare = 0;
    for (float x = Landscape::ORIGIN_X + 7; x < Landscape::ORIGIN_X + Landscape::SIZE; x += 61)
        for (float z = Landscape::ORIGIN_Z + 3; z < Landscape::ORIGIN_Z + Landscape::SIZE; z += 67) {
            // The indices may fall outside the land once the offsets below are added; such cells
            // are simply not in the set.
            const auto [i, j] = cellOf(x, z);
            bool nearTree = false;
            // Looks at the 25 cells from two before to two after in each direction and stops at
            // the first one with a tree.
            for (int dj = -2; dj <= 2 && !nearTree; ++dj)
                for (int di = -2; di <= 2 && !nearTree; ++di) nearTree = wooded.count({i + di, j + dj}) > 0;
            // Trees dropped for the line leave their kind behind without a tree, so the strip
            // within 60 of the line proves nothing either way.
            if (nearTree || land->corridor().Query(x, z).distance < 60) continue;
            engine::RaycastHit hit;
            // The message is only put together when the check fails, that is when something was
            // hit, so hit.gameObject() is not read after a miss.
            EXPECT_FALSE(engine::Physics::Raycast({x, 1000, z}, {0, -1, 0}, hit, 2000, kindMask))
                << x << ", " << z << ": " << hit.gameObject()->name;
            ++bare;
        }
    // Makes sure the skips above left enough places for the empty result to mean something.
    EXPECT_GT(bare, 200);
}

// SurfaceAt gets the landscape and no tile, yet it must give the height of the built terrain,
// between the samples as well as on them. The fractional steps put the probes at changing places
// within the cells.
TEST_F(TerrainGroundTest, SurfaceAtIsTheTerrainSurface) {
    for (float x = Landscape::ORIGIN_X + 1.3f; x < Landscape::ORIGIN_X + Landscape::SIZE; x += 37.1f)
        for (float z = Landscape::ORIGIN_Z + 2.9f; z < Landscape::ORIGIN_Z + Landscape::SIZE; z += 41.3f)
            ASSERT_NEAR(Ground::SurfaceAt(*land, x, z), GroundAt(x, z), 0.01f) << x << ", " << z;
}

TEST_F(TerrainGroundTest, CellsCarryTheLandscapesColours) {
    // Snow on the peaks, the crops in more than one tone, sand in the desert.
    int snow = 0, peaks = 0, sand = 0, desert = 0;
    // One representative for each crop tone met so far.
    std::vector<engine::Vec4> crops;
    for (int r = 0; r < TerrainGround::TILES; ++r)
        for (int c = 0; c < TerrainGround::TILES; ++c) {
            const Terrain* t = Tile(r, c);
            const auto& data = *t->terrainData;
            const int n = data.alphamapResolution();
            // One colour per alphamap cell, n rows of n.
            ASSERT_EQ(data.cellColors().size(), static_cast<std::size_t>(n * n));
            const float cell = TerrainGround::TILE_SIZE / n;
            for (int j = 0; j < n; j += 3)
                for (int i = 0; i < n; i += 3) {
                    Vec3 p = t->GetPosition() + Vec3((i + 0.5f) * cell, 0, (j + 0.5f) * cell);
                    p.y = GroundAt(p.x, p.z);
                    const engine::Vec4 colour = data.GetCellColor(i, j);
                    const Landscape::Cover cover = land->CoverAt(p.x, p.z);
                    // Only fairly level ground above 200 counts as a peak: a normal with y over
                    // 0.9 means a slope of less than about 26 degrees.
                    if (cover == Landscape::Cover::Mountain && p.y > 200 && t->SampleNormal(p).y > 0.9f) {
                        ++peaks;
                        snow += colour.x > 0.85f && colour.z > 0.85f;
                    }
                    if (cover == Landscape::Cover::Field && land->corridor().Query(p.x, p.z).distance > 20) {
                        bool known = false;
                        // Tones closer than 0.12 count as the same. A colour that differs by 0.05
                        // in one channel joins a known tone; one that differs by 0.2 from all of
                        // them becomes a new entry.
                        for (const auto& k : crops) known = known || glm::length(k - colour) < 0.12f;
                        if (!known) crops.push_back(colour);
                    }
                    if (cover == Landscape::Cover::Desert) {
                        ++desert;
                        // Sandy here means more red than green and more green than blue.
                        sand += colour.x > colour.y && colour.y > colour.z;
                    }
                }
        }
    ASSERT_GT(peaks, 5);
    // Integer arithmetic: 6 peaks give 48 / 10 = 4, so at least 5 of them must be white.
    EXPECT_GT(snow, peaks * 8 / 10);
    EXPECT_GE(crops.size(), 2u);
    ASSERT_GT(desert, 100);
    EXPECT_GT(sand, desert * 9 / 10);
    // The near blend is tinted by them and the far base map has them baked in.
    const Terrain* t = Tile(1, 1);
    ASSERT_NE(t->splatMaterial()->texture, nullptr);
    // One texel for each alphamap cell across the tile.
    EXPECT_EQ(t->splatMaterial()->texture->width(), t->terrainData->alphamapResolution());
}

TEST_F(TerrainGroundTest, PatchesTheLineCrossesStayAtFullDetailFromHighAbove) {
    // The map views: far above the middle of the world.
    engine::Camera::main()->transform().SetPosition({208, 2500, 48});
    // The target is 1 off in z, so the view is not exactly parallel to the vertical axis, where a
    // look rotation has no defined up direction.
    engine::Camera::main()->transform().LookAt({208, 0, 49});
    // The patch levels read below are those chosen for the camera's new position, which takes a
    // step of the world.
    engineWorld->Step(1.0f / 30.0f);
    int coarse = 0;
    for (float d = 0; d < line->Length(); d += 10) {
        const Vec3 p = line->PointAt(d);
        const int c = static_cast<int>((p.x - Landscape::ORIGIN_X) / TerrainGround::TILE_SIZE);
        const int r = static_cast<int>((p.z - Landscape::ORIGIN_Z) / TerrainGround::TILE_SIZE);
        const Terrain* t = Tile(r, c);
        // Side of a patch in world units. With patches of 100, a point 250 from the tile's corner
        // lies in patch 2.
        const float patch = t->patchCells() * TerrainGround::CELL;
        const int px = static_cast<int>((p.x - t->GetPosition().x) / patch), pz = static_cast<int>((p.z - t->GetPosition().z) / patch);
        // Two different things: the patch must be marked for full detail, and the level in use,
        // counted next, must really be 0.
        ASSERT_TRUE(t->PatchFullDetail(px, pz)) << d;
        coarse += t->PatchLevel(px, pz) != 0;
    }
    EXPECT_EQ(coarse, 0);
    // Elsewhere the far ground is coarse, or the tiles would draw every triangle.
    int far = 0;
    // Counts over all patches of all tiles, so that full detail everywhere can't pass for a
    // success.
    for (int r = 0; r < TerrainGround::TILES; ++r)
        for (int c = 0; c < TerrainGround::TILES; ++c)
            for (int pz = 0; pz < Tile(r, c)->patchesPerSide(); ++pz)
                for (int px = 0; px < Tile(r, c)->patchesPerSide(); ++px) far += Tile(r, c)->PatchLevel(px, pz) > 0;
    EXPECT_GT(far, 200);
}

// The first assertion makes sure that trees were planted at all; tiles that never had any would
// pass the rest trivially.
TEST_F(TerrainGroundTest, TilesKeepNoTreePicturesOnceTheTreesAreObjects) {
    ASSERT_FALSE(treeRenderers.empty());
    for (int r = 0; r < TerrainGround::TILES; ++r)
        for (int c = 0; c < TerrainGround::TILES; ++c) {
            SCOPED_TRACE(testing::Message() << "tile " << r << "_" << c);
            const Terrain* t = Tile(r, c);
            EXPECT_EQ(t->terrainData->treeInstanceCount(), 0);
            EXPECT_FALSE(t->trees().atlas().texture);
        }
}

TEST_F(TerrainGroundTest, PhonesAndTabletsShowTheBaseMapNearTheCameraToo) {
    // A fresh component, used only for its default values; it is attached to no object.
    const GroundTerrainTuning defaults;
    // The tiles started on this desktop host.
    EXPECT_FLOAT_EQ(Tile(0, 0)->basemapDistance, defaults.basemapDistance);
    EXPECT_FLOAT_EQ(Tile(0, 0)->heightmapPixelError, defaults.heightmapPixelError);
    // The platform is global to the program, so it is kept here and put back after the loop.
    const engine::RuntimePlatform host = engine::Application::platform;
    for (auto [platform, expected] : {std::pair{engine::RuntimePlatform::Android, defaults.handheldBasemapDistance},
                                      std::pair{engine::RuntimePlatform::IPhonePlayer, defaults.handheldBasemapDistance},
                                      std::pair{engine::RuntimePlatform::LinuxPlayer, defaults.basemapDistance},
                                      std::pair{engine::RuntimePlatform::WebGLPlayer, defaults.basemapDistance}}) {
        SCOPED_TRACE(std::string(engine::PlatformName(platform)));
        engine::Application::platform = platform;
        GameObject* probe = GameObject::Create("Tuning probe");
        // The terrain goes on before the tuning, whose Start is called by hand and sets the
        // distance on the terrain beside it.
        auto* terrain = probe->AddComponent<Terrain>();
        probe->AddComponent<GroundTerrainTuning>()->Start();
        EXPECT_FLOAT_EQ(terrain->basemapDistance, expected);
        // Removed at once, so each platform starts with a new probe and none stays behind in the
        // shared world.
        engine::Object::DestroyImmediate(probe);
    }
    // The loop uses EXPECT, which carries on after a mismatch, so this line is reached even when a
    // platform fails.
    engine::Application::platform = host;
    // With equal distances the loop would pass without telling handhelds from the others.
    EXPECT_LT(defaults.handheldBasemapDistance, defaults.basemapDistance);
}

}  // namespace
}  // namespace content::test
