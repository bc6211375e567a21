#include "content/world/TerrainGround.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "content/world/GroundLayers.h"
#include "content/world/GroundTerrainTuning.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainData.h"
#include "tools/terrain/RaiseTerrain.h"
#include "tools/terrain/TerrainNeighbor.h"

namespace content {

using engine::GameObject;
using engine::Vec3;

namespace {

// The name of the ground-kind object of a cover, or nullptr where the tree tool's default will do.
const char* KindName(Landscape::Cover cover) {
    switch (cover) {
        case Landscape::Cover::Desert: return "Desert Ground";
        case Landscape::Cover::Forest: return "Forest Ground";
        // Meadow trees are the forest's broadleaves and pines (only the cells with a tree carry it).
        case Landscape::Cover::Grass: return "Forest Meadow";
        case Landscape::Cover::Mountain: return "Mountain Ground";
        case Landscape::Cover::Field:
        case Landscape::Cover::Riverbank: break;
    }
    return nullptr;
}

constexpr std::array<Landscape::Cover, 4> KINDS{Landscape::Cover::Desert, Landscape::Cover::Forest,
                                                Landscape::Cover::Grass, Landscape::Cover::Mountain};

}  // namespace

Landscape::Cover TerrainGround::CellCover(const Landscape& land, float x, float z) {
    const float i = std::floor((x - Landscape::ORIGIN_X) / CELL), j = std::floor((z - Landscape::ORIGIN_Z) / CELL);
    return land.CoverAt(Landscape::ORIGIN_X + (i + 0.5f) * CELL, Landscape::ORIGIN_Z + (j + 0.5f) * CELL);
}

std::vector<engine::Terrain*> TerrainGround::Build(GameObject& parent, const Landscape& land,
                                                   std::vector<engine::TreePrototype> prototypes,
                                                   const std::vector<Tree>& trees, bool editTool) {
    engine::LayerMask::SetLayerName(GROUND_KIND_LAYER, GROUND_KIND_LAYER_NAME);
    for (int layer = 0; layer < engine::CollisionMatrix::LAYERS; ++layer)
        engine::Physics::IgnoreLayerCollision(GROUND_KIND_LAYER, layer);

    // One height range for every tile, so shared edges hold the same normalised values.
    const int side = TILES * (SAMPLES - 1) + 1;
    const auto count = static_cast<std::size_t>(side) * side;
    std::vector<float> world(count);
    std::vector<bool> detail(count);
    float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            const float x = Landscape::ORIGIN_X + i * CELL, z = Landscape::ORIGIN_Z + j * CELL;
            LineCorridor::Nearest near;
            const float h = land.HeightAt(x, z, &near);
            const std::size_t k = static_cast<std::size_t>(j) * side + i;
            world[k] = h;
            // A coarse patch would lift its straight-line surface over the track's narrow bed and over
            // the shore, hiding rails and water from afar.
            detail[k] = h < Landscape::WATER_LEVEL + 2.0f || near.distance < DETAIL_REACH;
            lo = std::min(lo, h), hi = std::max(hi, h);
        }
    // The kinds lie only on the cells with a tree: the tree tool is all that reads them, and every
    // triangle of theirs costs the content build its collider's edge data (a whole desert or mountain
    // side of them took a fifth of the build).
    const int cellSide = side - 1;
    std::vector<bool> wooded(static_cast<std::size_t>(cellSide) * cellSide);
    for (const Tree& t : trees) {
        const int i = static_cast<int>(std::floor((t.position.x - Landscape::ORIGIN_X) / CELL));
        const int j = static_cast<int>(std::floor((t.position.z - Landscape::ORIGIN_Z) / CELL));
        if (i >= 0 && j >= 0 && i < cellSide && j < cellSide) wooded[static_cast<std::size_t>(j) * cellSide + i] = true;
    }
    auto at = [&](int i, int j) {
        return world[static_cast<std::size_t>(std::clamp(j, 0, side - 1)) * side + std::clamp(i, 0, side - 1)];
    };
    const float range = std::max(1.0f, hi - lo);
    const auto layers = GroundLayers::Make();

    std::vector<engine::Terrain*> tiles;
    std::vector<ringline::TerrainNeighbor*> links;
    for (int r = 0; r < TILES; ++r)
        for (int c = 0; c < TILES; ++c) {
            const int i0 = c * (SAMPLES - 1), j0 = r * (SAMPLES - 1);
            auto data = std::make_shared<engine::TerrainData>();
            data->name = ringline::TerrainNeighbor::TileName(r, c);
            data->SetHeightmapResolution(SAMPLES);
            data->SetSize({TILE_SIZE, range, TILE_SIZE});
            engine::HeightGrid grid(SAMPLES, SAMPLES);
            std::vector<engine::Vec4> colours(static_cast<std::size_t>(ALPHA_CELLS) * ALPHA_CELLS);
            std::vector<engine::GridRect> fullDetail;
            const Vec3 origin(Landscape::ORIGIN_X + c * TILE_SIZE, lo, Landscape::ORIGIN_Z + r * TILE_SIZE);
            for (int j = 0; j < SAMPLES; ++j)
                for (int i = 0; i < SAMPLES; ++i) {
                    const float h = at(i0 + i, j0 + j);
                    grid(j, i) = (h - lo) / range;
                    // Runs of marked samples along a row make one rectangle each.
                    if (!detail[static_cast<std::size_t>(j0 + j) * side + i0 + i]) continue;
                    if (!fullDetail.empty() && fullDetail.back().y == j && fullDetail.back().x + fullDetail.back().width == i)
                        ++fullDetail.back().width;
                    else
                        fullDetail.push_back({i, j, 1, 1});
                }
            data->SetHeights(0, 0, grid);
            data->SetAlphamapResolution(ALPHA_CELLS);
            data->SetTerrainLayers(layers);
            engine::AlphaGrid alphas(ALPHA_CELLS, ALPHA_CELLS, GroundLayers::COUNT);
            const float alphaCell = TILE_SIZE / ALPHA_CELLS;
            // The ground kinds on the height cells (one alpha cell each), lifted off the terrain's
            // triangles and split the same way, so the tree tool's rays meet them first.
            static_assert(ALPHA_CELLS == SAMPLES - 1);
            std::array<engine::TriangleMesh, KINDS.size()> kindMeshes;
            for (int j = 0; j < ALPHA_CELLS; ++j)
                for (int i = 0; i < ALPHA_CELLS; ++i) {
                    const Landscape::Cover cover = CellCover(land, origin.x + (i + 0.5f) * alphaCell, origin.z + (j + 0.5f) * alphaCell);
                    const auto w = GroundLayers::WeightsFor(cover);
                    for (int k = 0; k < GroundLayers::COUNT; ++k) alphas(j, i, k) = w[k];
                    // The landscape's own colour of the cell: snow, crops, sand, the trodden corridor.
                    const float h00 = at(i0 + i, j0 + j), h10 = at(i0 + i + 1, j0 + j);
                    const float h01 = at(i0 + i, j0 + j + 1), h11 = at(i0 + i + 1, j0 + j + 1);
                    const Vec3 normal = glm::normalize(Vec3(h00 + h01 - h10 - h11, 2 * CELL, h00 + h10 - h01 - h11));
                    colours[static_cast<std::size_t>(j) * ALPHA_CELLS + i] = land.ColorAt(
                        {origin.x + (i + 0.5f) * CELL, (h00 + h10 + h01 + h11) * 0.25f, origin.z + (j + 0.5f) * CELL}, normal,
                        cover);
                    const auto kind = std::find(KINDS.begin(), KINDS.end(), cover);
                    if (kind == KINDS.end()) continue;
                    if (!wooded[static_cast<std::size_t>(j0 + j) * cellSide + i0 + i]) continue;
                    engine::TriangleMesh& m = kindMeshes[static_cast<std::size_t>(kind - KINDS.begin())];
                    const auto first = static_cast<std::uint32_t>(m.vertices.size());
                    for (auto [di, dj] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}})
                        m.vertices.push_back({(i + di) * CELL, at(i0 + i + di, j0 + j + dj) - lo + GROUND_KIND_LIFT,
                                              (j + dj) * CELL});
                    // (0,0) (0,1) (1,0) and (1,0) (0,1) (1,1): facing up, split along (1,0)-(0,1).
                    m.indices.insert(m.indices.end(), {first, first + 2, first + 1, first + 1, first + 2, first + 3});
                }
            data->SetAlphamaps(0, 0, alphas);
            data->SetCellColors(std::move(colours));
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
            auto* terrain = tile->GetComponent<engine::Terrain>();
            terrain->SetFullDetailAreas(std::move(fullDetail));
            tiles.push_back(terrain);
            links.push_back(tile->AddComponent<ringline::TerrainNeighbor>());
            tile->AddComponent<GroundTerrainTuning>();
            for (std::size_t k = 0; k < KINDS.size(); ++k) {
                if (kindMeshes[k].indices.empty()) continue;
                GameObject* kind = GameObject::Create(std::string(KindName(KINDS[k])) + " " + std::to_string(r) + "_" +
                                                          std::to_string(c),
                                                      &parent);
                kind->layer = GROUND_KIND_LAYER;
                kind->transform().SetPosition(origin);
                kind->AddComponent<engine::MeshCollider>()->SetMesh(
                    std::make_shared<engine::TriangleMesh>(std::move(kindMeshes[k])));
            }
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
