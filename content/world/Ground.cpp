#include "content/world/Ground.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "content/world/LowPoly.h"
#include "content/world/Palette.h"
#include "content/world/RingLine.h"
#include "content/world/TerrainGround.h"
#include "game/session/Stations.h"
#include "engine/core/GameObject.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/render/MeshRenderer.h"

namespace content {

using engine::GameObject;
using engine::MeshRenderer;
using engine::Vec3;
using engine::Vec4;

namespace {

struct Lcg {
    std::uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

std::shared_ptr<engine::Mesh> PineMesh() {
    LowPoly p;
    p.Prism({0, 0, 0}, 2.0f, 0.35f, 0.25f, 5, Palette::TRUNK);
    p.Prism({0, 1.6f, 0}, 4.5f, 2.4f, 0, 6, Palette::LEAF_DARK, 0.3f);
    p.Prism({0, 4.2f, 0}, 3.6f, 1.7f, 0, 6, Palette::LEAF_DARK, 0.8f);
    return p.Take("Pine");
}

std::shared_ptr<engine::Mesh> BroadleafMesh() {
    LowPoly p;
    p.Prism({0, 0, 0}, 2.6f, 0.35f, 0.28f, 5, Palette::TRUNK);
    p.Prism({0, 2.2f, 0}, 1.6f, 1.6f, 2.6f, 6, Palette::LEAF, 0.2f);
    p.Prism({0, 3.8f, 0}, 1.8f, 2.6f, 0.9f, 6, Palette::LEAF, 0.2f);
    return p.Take("Broadleaf");
}

std::shared_ptr<engine::Mesh> CactusMesh() {
    LowPoly p;
    p.Prism({0, 0, 0}, 3.2f, 0.35f, 0.3f, 5, Palette::CACTUS);
    p.Prism({0.6f, 1.2f, 0}, 1.4f, 0.22f, 0.2f, 4, Palette::CACTUS);
    p.Box(glm::translate(engine::Mat4(1), Vec3(0.35f, 1.2f, 0)), {0.7f, 0.3f, 0.3f}, Palette::CACTUS);
    return p.Take("Cactus");
}

std::shared_ptr<engine::Mesh> RockMesh() {
    LowPoly p;
    p.Prism({0, -0.3f, 0}, 1.6f, 1.5f, 0.5f, 5, Palette::ROCK, 0.4f);
    return p.Take("Rock");
}

}  // namespace

void Ground::BuildMeshTiles(GameObject& terrain, const Landscape& land) {
    const int samples = TILE_CELLS + 1;
    for (int r = 0; r < TILES; ++r)
        for (int c = 0; c < TILES; ++c) {
            const Vec3 origin(Landscape::ORIGIN_X + c * TILE_SIZE, 0, Landscape::ORIGIN_Z + r * TILE_SIZE);
            std::vector<float> heights(static_cast<std::size_t>(samples) * samples);
            for (int j = 0; j < samples; ++j)
                for (int i = 0; i < samples; ++i)
                    heights[static_cast<std::size_t>(j) * samples + i] =
                        land.HeightAt(origin.x + i * CELL, origin.z + j * CELL);
            GameObject* tile = GameObject::Create(
                "Main Terrain_Slice_" + std::to_string(r) + "_" + std::to_string(c), &terrain);
            tile->transform().SetPosition(origin);
            LowPoly mesh;
            // The height field's cells split along the same diagonal (a to c) as SurfaceAt assumes.
            for (int j = 0; j < TILE_CELLS; ++j)
                for (int i = 0; i < TILE_CELLS; ++i) {
                    auto p = [&](int a, int b) {
                        return Vec3(a * CELL, heights[static_cast<std::size_t>(b) * samples + a], b * CELL);
                    };
                    const Vec3 a = p(i, j), b = p(i + 1, j), cc = p(i + 1, j + 1), d = p(i, j + 1);
                    for (auto [x, y, z] : {std::array<Vec3, 3>{a, b, cc}, std::array<Vec3, 3>{a, cc, d}}) {
                        Vec3 n = glm::normalize(engine::Mesh::FaceNormal(x, y, z));
                        if (n.y < 0) n = -n;
                        mesh.Triangle(x, y, z, n, land.ColorAt(origin + (x + y + z) / 3.0f, n));
                    }
                }
            tile->AddComponent<MeshRenderer>(mesh.TakeDrawOnly(tile->name), Palette::VertexColoured());
            tile->AddComponent<engine::HeightFieldCollider>()->SetHeights(samples, samples, std::move(heights),
                                                                          {CELL, CELL});
        }
}

float Ground::SurfaceAt(const Landscape& land, float x, float z) {
    // The same split as the tiles' cells, so objects stand on what is drawn.
    const float gx = (x - Landscape::ORIGIN_X) / CELL, gz = (z - Landscape::ORIGIN_Z) / CELL;
    const int i = static_cast<int>(std::floor(gx)), j = static_cast<int>(std::floor(gz));
    const float fx = gx - i, fz = gz - j;
    auto h = [&](int a, int b) {
        return land.HeightAt(Landscape::ORIGIN_X + a * CELL, Landscape::ORIGIN_Z + b * CELL);
    };
    const float a = h(i, j), b = h(i + 1, j), c = h(i + 1, j + 1), d = h(i, j + 1);
    // Lower-left or upper-right triangle of the a-c diagonal.
    return fx > fz ? a + (b - a) * fx + (c - b) * fz : a + (c - d) * fx + (d - a) * fz;
}

GameObject* Ground::Build(GameObject& parent, const Landscape& land, std::vector<MeshRenderer*>& treeRenderers,
                          const GroundOptions& options) {
    GameObject* root = GameObject::Create("Ground", &parent);
    GameObject* terrain = GameObject::Create("Terrain", root);
    if (!options.engineTerrain) BuildMeshTiles(*terrain, land);
    // One sheet of water at the lake's level over the river and the lake shows wherever the land dips
    // below it; kept to their bounds so it is not drawn under the rest of the land.
    GameObject* water = GameObject::Create("Water", root);
    LowPoly sheet;
    const float x0 = Landscape::ORIGIN_X, z0 = Landscape::ORIGIN_Z;
    const float y = Landscape::WATER_LEVEL;
    engine::Vec2 lo = Landscape::LAKE - engine::Vec2(2 * Landscape::LAKE_RADIUS);
    engine::Vec2 hi = Landscape::LAKE + engine::Vec2(2 * Landscape::LAKE_RADIUS);
    for (int i = 0; i <= 60; ++i) {
        const engine::Vec2 p = Landscape::RiverPoint(i / 60.0f);
        lo = glm::min(lo, p - engine::Vec2(120)), hi = glm::max(hi, p + engine::Vec2(120));
    }
    lo = glm::max(lo, engine::Vec2(x0, z0));
    hi = glm::min(hi, engine::Vec2(x0 + Landscape::SIZE, z0 + Landscape::SIZE));
    sheet.Quad({lo.x, y, lo.y}, {hi.x, y, lo.y}, {hi.x, y, hi.y}, {lo.x, y, hi.y}, {0, 1, 0}, {1, 1, 1, 1});
    auto* waterRenderer = water->AddComponent<MeshRenderer>(sheet.Take("Water"), Palette::Water());
    waterRenderer->castShadows = false;

    // Trees: a few shared meshes; as objects each its own so the renderer culls and instances them, or
    // as the terrain's tree instances.
    const std::vector<std::shared_ptr<engine::Mesh>> kinds{PineMesh(), BroadleafMesh(), CactusMesh(), RockMesh()};
    enum { PINE, BROADLEAF, CACTUS, ROCK };
    std::vector<TerrainGround::Tree> spots;
    Lcg rng{20261225u};
    const float spacing = 22.0f;
    const int n = static_cast<int>(Landscape::SIZE / spacing);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const float x = x0 + (i + rng.Range(0.1f, 0.9f)) * spacing;
            const float z = z0 + (j + rng.Range(0.1f, 0.9f)) * spacing;
            const float roll = rng.Next();
            const Landscape::Cover cover = land.CoverAt(x, z);
            int kind = -1;
            if (cover == Landscape::Cover::Forest && roll < 0.75f) kind = roll < 0.45f ? PINE : BROADLEAF;
            else if (cover == Landscape::Cover::Grass && roll < 0.035f) kind = BROADLEAF;
            else if (cover == Landscape::Cover::Desert && roll < 0.03f) kind = roll < 0.018f ? CACTUS : ROCK;
            else if (cover == Landscape::Cover::Mountain && roll < 0.08f) kind = roll < 0.05f ? PINE : ROCK;
            if (kind < 0) continue;
            const LineCorridor::Nearest near = land.corridor().Query(x, z);
            if (near.distance < TREE_CLEARANCE) continue;
            // Stations and their houses keep a clearing.
            bool clearing = false;
            for (int k = 0; k < ringline::Stations::COUNT && near.distance < 45; ++k)
                clearing = clearing || std::fabs(near.along - RingLine::StationDistance(k)) < 130;
            if (clearing) continue;
            const float ground = SurfaceAt(land, x, z);
            if (ground < Landscape::WATER_LEVEL + 0.5f) continue;
            const float turn = rng.Range(0, 360), scale = rng.Range(0.8f, 1.35f);
            spots.push_back({{x, ground - 0.2f, z}, kind, scale, turn});
        }
    if (options.engineTerrain) {
        std::vector<engine::TreePrototype> prototypes;
        for (const auto& mesh : kinds) prototypes.push_back({mesh->name, mesh, Palette::VertexColoured()});
        TerrainGround::Build(*terrain, land, std::move(prototypes), spots, options.terrainEditTool);
        return root;
    }
    GameObject* trees = GameObject::Create("Trees", root);
    for (const TerrainGround::Tree& spot : spots) {
        const auto& mesh = kinds[static_cast<std::size_t>(spot.prototype)];
        GameObject* tree = GameObject::Create(mesh->name, trees);
        tree->transform().SetPosition(spot.position);
        tree->transform().SetRotation(engine::Math::Euler(0, spot.rotation, 0));
        tree->transform().SetLocalScale(Vec3(spot.scale));
        treeRenderers.push_back(tree->AddComponent<MeshRenderer>(mesh, Palette::VertexColoured()));
    }
    return root;
}

}  // namespace content
