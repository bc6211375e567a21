#include <gtest/gtest.h>

#include <map>
#include <string>

#include "TerrainToolsFixture.h"
#include "engine/platform/QualitySettings.h"
#include "engine/render/Camera.h"
#include "tools/terrain/TerrainNeighbor.h"

namespace ringline::test {
namespace {

using engine::Terrain;

class TerrainNeighborTest : public TerrainToolsFixture {
  protected:
    Terrain* Slice(int row, int column) {
        Terrain* t = Tile(TerrainNeighbor::TileName(row, column), {column * 100.0f, 0, row * 100.0f},
                          FlatData(33, {100, 20, 100}));
        tiles[TerrainNeighbor::TileName(row, column)] = t;
        return t;
    }
    std::string NameOf(const engine::Ref<Terrain>& t) { return t ? t->gameObject().name : std::string("-"); }

    std::map<std::string, Terrain*> tiles;
};

TEST_F(TerrainNeighborTest, FindNeighborsLinksTheTilesBesideByRowAndColumn) {
    // A plus of tiles round (2, 3), and one tile off its right arm.
    for (auto [r, c] : {std::pair{2, 2}, {2, 3}, {2, 4}, {3, 3}, {1, 3}, {1, 4}}) Slice(r, c);
    // An object with the right name but no terrain is no neighbour.
    engine::GameObject::Create("Main Terrain_Slice_2_5");

    struct Case {
        const char* tile;
        const char *left, *top, *right, *bottom;
    };
    const Case cases[] = {
        {"Main Terrain_Slice_2_3", "Main Terrain_Slice_2_2", "Main Terrain_Slice_3_3",
         "Main Terrain_Slice_2_4", "Main Terrain_Slice_1_3"},
        {"Main Terrain_Slice_2_4", "Main Terrain_Slice_2_3", "-", "-", "Main Terrain_Slice_1_4"},
        {"Main Terrain_Slice_1_3", "-", "Main Terrain_Slice_2_3", "Main Terrain_Slice_1_4", "-"},
        {"Main Terrain_Slice_3_3", "-", "-", "-", "Main Terrain_Slice_2_3"},
    };
    for (const Case& c : cases) {
        auto* n = tiles[c.tile]->gameObject().AddComponent<TerrainNeighbor>();
        // Links from an earlier search do not survive a new one.
        n->left = n->top = n->right = n->bottom = tiles["Main Terrain_Slice_2_2"];
        n->FindNeighbors();
        EXPECT_EQ(NameOf(n->left), c.left) << c.tile;
        EXPECT_EQ(NameOf(n->top), c.top) << c.tile;
        EXPECT_EQ(NameOf(n->right), c.right) << c.tile;
        EXPECT_EQ(NameOf(n->bottom), c.bottom) << c.tile;
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(TerrainNeighborTest, ANameNotOfTheTileFormIsRefusedAndKeepsTheLinks) {
    Terrain* other = Slice(0, 1);
    for (const char* name : {"Main Terrain_Slice_2", "Main Terrain_Slice_x_3", "Main Terrain_Slice_2_3b",
                             "Terrain", "Main Terrain_Slice__3"}) {
        log.Clear();
        auto* go = engine::GameObject::Create(name);
        auto* n = go->AddComponent<TerrainNeighbor>();
        n->left = other;
        n->FindNeighbors();
        EXPECT_EQ(n->left.get(), other) << name;
        EXPECT_TRUE(ErrorHas("is not a tile name")) << name;
    }
}

TEST_F(TerrainNeighborTest, StartLinksTheTerrainAndSetsItsDrawingSettings) {
    engine::GameObject* camObject = engine::GameObject::Create("Main Camera");
    camObject->tag = engine::Camera::MAIN_CAMERA_TAG;
    camObject->AddComponent<engine::Camera>()->farClipPlane = 1234.0f;
    engine::QualitySettings::SetQualityLevel(1);

    Terrain* centre = Slice(0, 0);
    Terrain* right = Slice(0, 1);
    Terrain* top = Slice(1, 0);
    auto* n = centre->gameObject().AddComponent<TerrainNeighbor>();
    n->right = right;
    n->top = top;
    world.Step(0.02f);

    EXPECT_EQ(centre->leftNeighbor(), nullptr);
    EXPECT_EQ(centre->topNeighbor(), top);
    EXPECT_EQ(centre->rightNeighbor(), right);
    EXPECT_EQ(centre->bottomNeighbor(), nullptr);
    EXPECT_FALSE(centre->castShadows);
    EXPECT_FLOAT_EQ(centre->treeDistance, 1234.0f);
    EXPECT_FLOAT_EQ(centre->treeBillboardDistance, engine::QualitySettings::Levels()[1].shadowDistance);
    EXPECT_FLOAT_EQ(centre->treeCrossFadeLength, 10.0f);
    EXPECT_FLOAT_EQ(centre->heightmapPixelError, 34.0f);
    EXPECT_FLOAT_EQ(centre->basemapDistance, 350.0f);
    engine::QualitySettings::SetQualityLevel(engine::QualitySettings::FALLBACK_LEVEL);
}

TEST_F(TerrainNeighborTest, StartOnAnObjectWithoutTerrainOnlyLogs) {
    auto* go = engine::GameObject::Create("Main Terrain_Slice_0_0");
    go->AddComponent<TerrainNeighbor>();
    world.Step(0.02f);
    EXPECT_TRUE(ErrorHas("the object has no terrain"));
}

}  // namespace
}  // namespace ringline::test
