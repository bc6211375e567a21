#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TerrainFixtures.h"
#include "engine/terrain/TerrainTextures.h"

namespace engine::test {
namespace {

class TerrainDetailAndColourTest : public ::testing::Test {
  protected:
    World world;
    TerrainSystem& system = world.Get<TerrainSystem>();
};

TEST_F(TerrainDetailAndColourTest, PatchesInAFullDetailAreaKeepTheirFinestLevelFromAfar) {
    Terrain* t = MakeTile("Tile", {0, 0, 0});
    const int cells = t->patchCells();
    // A one-sample-wide strip along row 3 * cells + 2 (inside patch row 3), and one sample on the
    // corner shared by four patches.
    t->SetFullDetailAreas({{0, 3 * cells + 2, t->terrainData->heightmapResolution(), 1}, {5 * cells, 6 * cells, 1, 1}});
    system.UpdateFor({500, 4000, 500}, 60.0f, 720.0f);
    const int n = t->patchesPerSide();
    for (int pz = 0; pz < n; ++pz)
        for (int px = 0; px < n; ++px) {
            const bool marked = pz == 3 || ((px == 4 || px == 5) && (pz == 5 || pz == 6));
            SCOPED_TRACE(testing::Message() << "patch " << px << "," << pz);
            EXPECT_EQ(t->PatchFullDetail(px, pz), marked);
            if (marked) EXPECT_EQ(t->PatchLevel(px, pz), 0);
            // Well away from the strip and the corner the distant view goes coarse.
            if (pz > 8) EXPECT_GT(t->PatchLevel(px, pz), 0);
        }
    // Areas survive a rebuild and can be cleared.
    t->Flush();
    EXPECT_TRUE(t->PatchFullDetail(0, 3));
    t->SetFullDetailAreas({});
    system.UpdateFor({500, 4000, 500}, 60.0f, 720.0f);
    EXPECT_FALSE(t->PatchFullDetail(0, 3));
    EXPECT_GT(t->PatchLevel(0, 3), 0);
}

TEST_F(TerrainDetailAndColourTest, CellColoursTintTheNearBlendAndAreBakedIntoTheBaseMap) {
    auto data = HillData({0, 0, 0});
    data->SetAlphamapResolution(32);
    const int n = data->alphamapResolution();
    std::vector<Vec4> colours(static_cast<std::size_t>(n) * n, Vec4(1.0f));
    colours[static_cast<std::size_t>(5) * n + 7] = {1.0f, 0.0f, 0.0f, 1.0f};  // row 5, column 7
    ASSERT_TRUE(data->SetCellColors(colours));
    Terrain* t = MakeTile("Tile", {0, 0, 0}, data);
    const auto& map = t->splatMaterial()->texture;
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->width(), n);
    auto pixel = [](const Texture& tex, int x, int z) { return &tex.pixels()[(static_cast<std::size_t>(z) * tex.width() + x) * 4]; };
    EXPECT_EQ(pixel(*map, 7, 5)[0], 255);
    EXPECT_EQ(pixel(*map, 7, 5)[1], 0);
    EXPECT_EQ(pixel(*map, 6, 5)[1], 255);
    // Without layers the base map is white, so it shows the colour alone.
    EXPECT_EQ(pixel(*t->baseMap(), 7, 5)[1], 0);
    EXPECT_EQ(pixel(*t->baseMap(), 7, 6)[1], 255);

    // Wrong lengths and non-finite colours change nothing; a new alpha resolution clears them.
    EXPECT_FALSE(data->SetCellColors(std::vector<Vec4>(3, Vec4(1.0f))));
    colours[0].x = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(data->SetCellColors(colours));
    EXPECT_EQ(data->GetCellColor(7, 5), Vec4(1, 0, 0, 1));
    data->SetAlphamapResolution(64);
    EXPECT_TRUE(data->cellColors().empty());
    EXPECT_EQ(data->GetCellColor(7, 5), Vec4(1.0f));
    t->Flush();
    EXPECT_EQ(t->splatMaterial()->texture, nullptr);
}

}  // namespace
}  // namespace engine::test
