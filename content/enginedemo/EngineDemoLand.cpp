/*
 * Shapes the valley and turns it into terrain. Height and Forest depend on world x and z alone;
 * TileData samples them, or a caller's own pair, over one square to fill a TerrainData with
 * heights, four blended layers and trees. The order inside TileData matters, because painting and
 * planting read normals from the heights stored before them. TunnelHill builds its mesh from the
 * same Height, so the knoll follows the terrain around it.
 */
#include "content/enginedemo/EngineDemoLand.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/enginedemo/EngineDemoArt.h"
#include "content/world/LowPoly.h"
#include "content/world/Palette.h"
#include "engine/core/Hash.h"
#include "engine/render/MeshRenderer.h"

namespace content {

using namespace engine;

namespace {
// Eases from 0 at edge0 to 1 at edge1 and stays flat outside. The edges may be given in falling
// order: Smooth(190, 40, x) is 0 at x = 190 and above, 0.5 at 115, and 1 at 40 and below. Equal
// edges would divide by zero.
float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// A palette colour with a little grain, so a layer does not look like flat paint up close.
std::shared_ptr<Texture> Grain(Vec4 base, float spread, std::uint32_t seed) {
    constexpr int N = 32;
    std::vector<std::uint8_t> px(N * N * 4);
    for (int i = 0; i < N * N; ++i) {
        // One offset serves all three channels, so the grain varies brightness rather than hue; a
        // spread of 0.06 moves a channel by at most 0.03 either way.
        const float n = (static_cast<float>(Hash::Mix(seed * 7919u + static_cast<std::uint32_t>(i)) & 255) / 255.0f - 0.5f) * spread;
        for (int k = 0; k < 3; ++k)
            px[static_cast<std::size_t>(i) * 4 + k] = static_cast<std::uint8_t>(std::clamp(base[k] + n, 0.0f, 1.0f) * 255.0f);
        px[static_cast<std::size_t>(i) * 4 + 3] = 255;
    }
    auto t = std::make_shared<Texture>(N, N, std::move(px));
    t->filter = Texture::Filter::Point;
    return t;
}

constexpr float MEADOW_LEVEL = 6.0f;
}  // namespace

float EngineDemoLand::Height(float x, float z) {
    float h = MEADOW_LEVEL + 3.0f * std::sin(x * 0.013f) * std::cos(z * 0.011f) + 2.0f * std::sin(x * 0.031f + z * 0.017f);
    const float fromMeadow = std::hypot(x - MEADOW.x, (z - MEADOW.z) * 0.8f);
    // Fading only the waves leaves the meadow exactly level at MEADOW_LEVEL. The 0.8 on z
    // stretches that level patch to 112.5 m north and south against 90 m east and west.
    h = MEADOW_LEVEL + (h - MEADOW_LEVEL) * Smooth(90.0f, 150.0f, fromMeadow);
    // Ridge and side hills only add height. At the extremes the result stays between 1 and 110 (6
    // + 5 + 67 + 32, as the west and east slopes never overlap), which fits under the TILE_HEIGHT
    // that TileData divides by.
    h += Smooth(470.0f, 560.0f, z) * (55.0f + 12.0f * std::sin(x * 0.02f));
    h += Smooth(190.0f, 40.0f, x) * 32.0f * (0.7f + 0.3f * std::sin(z * 0.017f));
    h += Smooth(420.0f, 580.0f, x) * 26.0f * (0.7f + 0.3f * std::cos(z * 0.013f));
    return h;
}

float EngineDemoLand::Forest(float x, float z) {
    const float patches = 0.5f + 0.5f * std::sin(x * 0.021f + 1.3f + 0.9f * std::sin(z * 0.013f)) *
                                     std::cos(z * 0.017f - 0.4f + 0.7f * std::sin(x * 0.011f));
    const float meadow = Smooth(95.0f, 125.0f, std::hypot(x - MEADOW.x, z - MEADOW.z));
    const float track = Smooth(8.0f, 14.0f, std::fabs(x - PORTAL.x));
    // A grove by the meadow's south-west edge keeps near trees in the first views.
    const float grove = 1.0f - Smooth(18.0f, 30.0f, std::hypot(x - 228.0f, z - 212.0f));
    // Taking the larger value lets the grove stand where the meadow mask would thin it, while the
    // track strip, 8 m either side of the portal's x at every z, clears both.
    return std::max(patches * meadow, grove) * track;
}

std::shared_ptr<TerrainData> EngineDemoLand::TileData(Vec3 corner, float size, int resolution, int trees,
                                                      std::uint32_t seed, Field height, Field forest) {
    auto data = std::make_shared<TerrainData>();
    data->name = "EngineDemo Ground";
    data->SetHeightmapResolution(resolution);
    data->SetSize({size, TILE_HEIGHT, size});
    const int r = data->heightmapResolution();
    HeightGrid grid(r, r);
    // Dividing by r - 1 puts the last sample on the tile's far edge, so adjoining tiles sample the
    // same points along their seam.
    for (int z = 0; z < r; ++z)
        for (int x = 0; x < r; ++x)
            grid(z, x) = height(corner.x + x * size / (r - 1), corner.z + z * size / (r - 1)) / TILE_HEIGHT;
    data->SetHeights(0, 0, grid);

    data->SetTerrainLayers({{"Meadow", Grain(Palette::FIELD_GREEN, 0.06f, 1), {6, 6}},
                            {"Grass", Grain(Palette::GRASS, 0.08f, 2), {8, 8}},
                            {"Forest floor", Grain(Palette::FOREST_FLOOR, 0.08f, 3), {8, 8}},
                            {"Rock", Grain(Palette::ROCK, 0.10f, 4), {10, 10}}});
    data->SetAlphamapResolution(256);
    const int a = data->alphamapResolution();
    AlphaGrid weights(a, a, 4);
    for (int z = 0; z < a; ++z)
        for (int x = 0; x < a; ++x) {
            const float u = (x + 0.5f) / a, v = (z + 0.5f) / a;
            const float wx = corner.x + u * size, wz = corner.z + v * size;
            const float steep = 1.0f - data->GetInterpolatedNormal(u, v).y;
            const float meadow = 1.0f - Smooth(80.0f, 120.0f, std::hypot(wx - MEADOW.x, wz - MEADOW.z));
            // Grass keeps 0.6 everywhere, so the sum is never zero. Level meadow gets 2.0 and 0.6,
            // which divide to 77% and 23%; rock starts once the normal's y falls below about 0.93.
            float w[4] = {meadow * 2.0f, 0.6f, forest(wx, wz) > 0.55f ? 1.6f : 0.0f, std::clamp(steep * 9.0f - 0.6f, 0.0f, 4.0f)};
            const float sum = w[0] + w[1] + w[2] + w[3];
            for (int l = 0; l < 4; ++l) weights(z, x, l) = w[l] / sum;
        }
    data->SetAlphamaps(0, 0, weights);

    data->SetTreePrototypes(EngineDemoArt::TreeKinds());
    std::vector<TreeInstance> placed;
    // Rejected candidates use up tries too, so a tile with little forest stops after 30 tries per
    // wanted tree and simply holds fewer.
    for (std::uint32_t i = 0; static_cast<int>(placed.size()) < trees && i < 30u * static_cast<std::uint32_t>(trees); ++i) {
        const std::uint32_t h = Hash::Mix(i * 2654435761u + seed * 97u);
        TreeInstance t;
        t.position = {(h & 0xffff) / 65536.0f, 0, (h >> 16) / 65536.0f};
        const float wx = corner.x + t.position.x * size, wz = corner.z + t.position.z * size;
        // The threshold differs per candidate, from 0.55 to 0.85, which thins the wood towards its
        // edges instead of ending it in a hard line.
        if (forest(wx, wz) < 0.55f + 0.3f * ((Hash::Mix(h) & 255) / 255.0f)) continue;
        if (data->GetInterpolatedNormal(t.position.x, t.position.z).y < 0.8f) continue;
        t.prototypeIndex = (Hash::Mix(h + 3) % 3 == 0) ? 1 : 0;
        const float s = 0.8f + 0.6f * ((Hash::Mix(h + 1) & 255) / 255.0f);
        t.widthScale = t.heightScale = s;
        t.rotation = static_cast<float>(Hash::Mix(h + 2) % 360);
        const float tint = 0.88f + 0.24f * ((Hash::Mix(h + 4) & 255) / 255.0f);
        t.color = {tint, tint, tint, 1};
        placed.push_back(t);
    }
    data->SetTreeInstances(placed);
    return data;
}

GameObject* EngineDemoLand::TunnelHill(GameObject* parent) {
    constexpr float CELL = 5.0f;
    constexpr int CELLS_X = 28, CELLS_Z = 17;
    const Vec3 origin{PORTAL.x - CELL * CELLS_X / 2, 0, PORTAL.z - 10.0f};
    const float rail = Height(PORTAL.x, PORTAL.z);
    auto ground = [&](float x, float z) {
        // A knoll: a steep face at the portal, rounded across and over the top into the ridge behind.
        const float rise = Smooth(PORTAL.z - 6.0f, PORTAL.z + 18.0f, z);
        const float fall = 1.0f - Smooth(PORTAL.z + 22.0f, PORTAL.z + 85.0f, z);
        const float across = 1.0f - Smooth(0.0f, 70.0f, std::fabs(x - PORTAL.x));
        const float bump = 34.0f * rise * fall * across * (1.0f + 0.12f * std::sin(x * 0.09f) * std::cos(z * 0.07f));
        // Sunk a little below the terrain at its rim so no seam shows.
        return std::max(Height(x, z) - 1.5f, rail + bump - 1.5f * (1.0f - Smooth(0.0f, 4.0f, bump)));
    };
    LowPoly hill;
    hill.Grid(
        origin, CELL, CELLS_X, CELLS_Z, [&](int i, int j) { return ground(origin.x + i * CELL, origin.z + j * CELL); },
        [](Vec3, Vec3 n) { return n.y < 0.75f ? LowPoly::Shade(Palette::ROCK, n.x * 0.1f) : LowPoly::Shade(Palette::GRASS, -0.05f); },
        [&](int i, int j) {
            const float cx = origin.x + (i + 0.5f) * CELL, cz = origin.z + (j + 0.5f) * CELL;
            // With 5 m cells the limit is 5.8 m: the two columns centred 2.5 m from the portal's
            // axis are cut and those at 7.5 m stay. Once the surface is 8.6 m above the rail, the
            // hill closes over the bore.
            const bool overBore = std::fabs(cx - PORTAL.x) < EngineDemoArt::BORE_HALF_WIDTH + CELL * 0.5f;
            return !(overBore && cz > PORTAL.z - CELL && ground(cx, cz) - rail < EngineDemoArt::BORE_CROWN + 2.0f);
        });
    GameObject* go = GameObject::Create("Tunnel Hill", parent);
    go->AddComponent<MeshRenderer>(hill.Take("Tunnel Hill"), Palette::VertexColoured());
    return go;
}

}  // namespace content
