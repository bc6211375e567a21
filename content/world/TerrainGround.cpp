#include "content/world/TerrainGround.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

#include "content/world/GroundLayers.h"
#include "content/world/GroundTerrainTuning.h"
#include "engine/core/GameObject.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainData.h"
#include "tools/terrain/RaiseTerrain.h"
#include "tools/terrain/TerrainNeighbor.h"

namespace content {

using engine::GameObject;
using engine::Vec3;

std::vector<engine::Terrain*> TerrainGround::Build(GameObject& parent, const Landscape& land,
                                                   std::vector<engine::TreePrototype> prototypes,
                                                   const std::vector<Tree>& trees, bool editTool) {
    // One height range for every tile, so shared edges hold the same normalised values.
    std::vector<float> world(static_cast<std::size_t>(TILES * (SAMPLES - 1) + 1) * (TILES * (SAMPLES - 1) + 1));
    const int side = TILES * (SAMPLES - 1) + 1;
    float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            const float h = land.HeightAt(Landscape::ORIGIN_X + i * CELL, Landscape::ORIGIN_Z + j * CELL);
            world[static_cast<std::size_t>(j) * side + i] = h;
            lo = std::min(lo, h), hi = std::max(hi, h);
        }
    const float range = std::max(1.0f, hi - lo);
    const auto layers = GroundLayers::Make();

    std::vector<engine::Terrain*> tiles;
    std::vector<ringline::TerrainNeighbor*> links;
    for (int r = 0; r < TILES; ++r)
        for (int c = 0; c < TILES; ++c) {
            auto data = std::make_shared<engine::TerrainData>();
            data->name = ringline::TerrainNeighbor::TileName(r, c);
            data->SetHeightmapResolution(SAMPLES);
            data->SetSize({TILE_SIZE, range, TILE_SIZE});
            engine::HeightGrid grid(SAMPLES, SAMPLES);
            for (int j = 0; j < SAMPLES; ++j)
                for (int i = 0; i < SAMPLES; ++i)
                    grid(j, i) = (world[static_cast<std::size_t>(r * (SAMPLES - 1) + j) * side + c * (SAMPLES - 1) + i] - lo) / range;
            data->SetHeights(0, 0, grid);
            data->SetTerrainLayers(layers);
            data->SetAlphamapResolution(ALPHA_CELLS);
            const Vec3 origin(Landscape::ORIGIN_X + c * TILE_SIZE, lo, Landscape::ORIGIN_Z + r * TILE_SIZE);
            engine::AlphaGrid alphas(ALPHA_CELLS, ALPHA_CELLS, GroundLayers::COUNT);
            const float alphaCell = TILE_SIZE / ALPHA_CELLS;
            for (int j = 0; j < ALPHA_CELLS; ++j)
                for (int i = 0; i < ALPHA_CELLS; ++i) {
                    const auto w = GroundLayers::WeightsFor(
                        land.CoverAt(origin.x + (i + 0.5f) * alphaCell, origin.z + (j + 0.5f) * alphaCell));
                    for (int k = 0; k < GroundLayers::COUNT; ++k) alphas(j, i, k) = w[k];
                }
            data->SetAlphamaps(0, 0, alphas);
            data->SetTreePrototypes(prototypes);
            std::vector<engine::TreeInstance> instances;
            for (const Tree& t : trees) {
                const float u = (t.position.x - origin.x) / TILE_SIZE, v = (t.position.z - origin.z) / TILE_SIZE;
                if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
                engine::TreeInstance tree;
                tree.position = {u, (t.position.y - lo) / range, v};
                tree.prototypeIndex = t.prototype;
                tree.widthScale = tree.heightScale = t.scale;
                tree.rotation = t.rotation;
                instances.push_back(tree);
            }
            data->SetTreeInstances(std::move(instances));

            GameObject* tile = engine::Terrain::CreateTerrainGameObject(data, data->name);
            tile->transform().SetParent(&parent.transform());
            tile->transform().SetPosition(origin);
            tiles.push_back(tile->GetComponent<engine::Terrain>());
            links.push_back(tile->AddComponent<ringline::TerrainNeighbor>());
            tile->AddComponent<GroundTerrainTuning>();
        }
    // Every tile exists now, so each finds all four neighbours; they link when they start.
    for (ringline::TerrainNeighbor* link : links) link->FindNeighbors();
    if (editTool) {
        auto* raise = tiles.front()->gameObject().AddComponent<ringline::RaiseTerrain>();
        raise->myTerrain = tiles.front();
        raise->TestWithMouse = true;
    }
    return tiles;
}

}  // namespace content
