#include "content/world/Ground.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "content/world/LowPoly.h"
#include "content/world/GroundTreePlanter.h"
#include "content/world/Palette.h"
#include "content/world/RingLine.h"
#include "content/world/TerrainGround.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lcg.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/MeshRenderer.h"
#include "engine/terrain/Terrain.h"
#include "game/session/Stations.h"
#include "tools/terrain/TerrainTreeToObject.h"

namespace content {

using engine::GameObject;
using engine::Lcg;
using engine::MeshRenderer;
using engine::Vec3;
using engine::Vec4;

namespace {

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

// The mesh turned about y and lowered: the tool places trees with no turn on the ground, and a trunk
// standing a little into the ground shows no gap on a slope.
std::shared_ptr<engine::Mesh> Turned(const engine::Mesh& mesh, float degrees, float sink) {
    auto copy = std::make_shared<engine::Mesh>(mesh);
    const engine::Quat q = engine::Math::Euler(0, degrees, 0);
    for (Vec3& v : copy->vertices) v = q * v - Vec3(0, sink, 0);
    for (Vec3& n : copy->normals) n = q * n;
    copy->MarkChanged();
    return copy;
}

constexpr int TURNS = 3;

// A few turns of a tree's mesh, shared by every template of that tree so they draw as one batch each.
std::vector<std::shared_ptr<engine::Mesh>> Turns(const engine::Mesh& mesh) {
    constexpr float SINK = 0.3f;
    std::vector<std::shared_ptr<engine::Mesh>> turns;
    for (int i = 0; i < TURNS; ++i) turns.push_back(Turned(mesh, 360.0f * i / TURNS + 17.0f * i, SINK));
    return turns;
}

// A tree template: one of the turns, at a random size.
std::shared_ptr<engine::ObjectTemplate> TreeTemplate(const std::string& name,
                                                     std::vector<std::shared_ptr<engine::Mesh>> turns,
                                                     std::shared_ptr<Lcg> rng) {
    auto t = std::make_shared<engine::ObjectTemplate>();
    t->path = "Trees/" + name;
    t->build = [turns = std::move(turns), rng, name] {
        GameObject* tree = GameObject::Create(name);
        const auto pick = static_cast<std::size_t>(rng->Next() * TURNS) % TURNS;
        tree->transform().SetLocalScale(Vec3(rng->Range(0.8f, 1.35f)));
        tree->AddComponent<MeshRenderer>(turns[pick], Palette::VertexColoured());
        return tree;
    };
    return t;
}

}  // namespace

float Ground::SurfaceAt(const Landscape& land, float x, float z) {
    constexpr float CELL = TerrainGround::CELL;
    const float gx = (x - Landscape::ORIGIN_X) / CELL, gz = (z - Landscape::ORIGIN_Z) / CELL;
    const int i = static_cast<int>(std::floor(gx)), j = static_cast<int>(std::floor(gz));
    const float u = gx - i, v = gz - j;
    auto h = [&](int a, int b) {
        return land.HeightAt(Landscape::ORIGIN_X + a * CELL, Landscape::ORIGIN_Z + b * CELL);
    };
    const float h00 = h(i, j), h10 = h(i + 1, j), h01 = h(i, j + 1), h11 = h(i + 1, j + 1);
    // Split along the (i + 1, j)-(i, j + 1) diagonal, as the terrain's collider and patches are.
    return u + v <= 1.0f ? h00 + u * (h10 - h00) + v * (h01 - h00)
                         : h11 + (1.0f - u) * (h01 - h11) + (1.0f - v) * (h10 - h11);
}

GameObject* Ground::Build(GameObject& parent, const Landscape& land, const GroundOptions& options) {
    GameObject* root = GameObject::Create("Ground", &parent);
    GroundTrees& trees = root->AddComponent<GroundTreePlanter>()->trees;
    GameObject* terrain = GameObject::Create("Terrain", root);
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

    // Where trees stand: painted on the tiles as their prototypes, objects once planted.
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
            // The kind of ground the tree tool will find under it.
            const Landscape::Cover cover = TerrainGround::CellCover(land, x, z);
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
            spots.push_back({{x, ground, z}, kind, 1.0f, rng.Range(0, 360)});
        }
    std::vector<engine::TreePrototype> prototypes;
    for (const auto& mesh : kinds) prototypes.push_back({mesh->name, mesh, Palette::VertexColoured()});
    const std::vector<engine::Terrain*> tiles =
        TerrainGround::Build(*terrain, land, std::move(prototypes), spots, options.terrainEditTool);

    // The tool's template order: desert 0 and 1, forest 2 and 3, mountain 4 and 5.
    auto treeRng = std::make_shared<Lcg>(Lcg{19700101u});
    trees.templates.clear();
    std::vector<std::vector<std::shared_ptr<engine::Mesh>>> turns;
    for (const auto& mesh : kinds) turns.push_back(Turns(*mesh));
    for (int kind : {CACTUS, ROCK, PINE, BROADLEAF, PINE, ROCK}) {
        const auto k = static_cast<std::size_t>(kind);
        trees.templates.push_back(TreeTemplate(kinds[k]->name, turns[k], treeRng));
    }
    GameObject* planted = GameObject::Create("Trees", root);
    auto* converter = terrain->AddComponent<ringline::TerrainTreeToObject>();
    // The ground-kind objects lie just above the terrain, so a tree on them stands on the ground.
    converter->offsetY = 0;
    converter->treesParent = &planted->transform();
    for (engine::Terrain* tile : tiles) converter->listOfTerrains.emplace_back(tile);
    for (const auto& t : trees.templates) converter->listOfTreeTemplates.push_back(t.get());
    trees.converter = converter;
    return root;
}

std::vector<MeshRenderer*> Ground::PlantTrees(GroundTrees& trees) {
    std::vector<MeshRenderer*> renderers;
    ringline::TerrainTreeToObject* converter = trees.converter;
    if (!converter || !converter->treesParent) return renderers;
    // A tree painted where the line's formation or a platform covers the ground would take the
    // default template on top of it: those are dropped.
    for (const auto& tile : converter->listOfTerrains) {
        if (!tile || !tile->terrainData) continue;
        const engine::TerrainData& data = *tile->terrainData;
        std::vector<engine::TreeInstance> kept;
        for (const engine::TreeInstance& tree : data.treeInstances()) {
            const Vec3 at = data.size() * tree.position + tile->GetPosition();
            engine::RaycastHit hit;
            if (engine::Physics::Raycast(at + Vec3(0, ringline::TerrainTreeToObject::RAY_HEIGHT, 0), {0, -1, 0}, hit) &&
                hit.gameObject() && ringline::TerrainTreeToObject::IsGroundKind(hit.gameObject()->name))
                kept.push_back(tree);
        }
        if (kept.size() != data.treeInstances().size()) tile->terrainData->SetTreeInstances(std::move(kept));
    }
    converter->Convert();
    for (engine::Transform* child : converter->treesParent->Children())
        if (auto* r = child->gameObject().GetComponent<MeshRenderer>()) renderers.push_back(r);
    // The trees are objects now; the tiles would draw them a second time.
    for (const auto& tile : converter->listOfTerrains)
        if (tile && tile->terrainData) tile->terrainData->SetTreeInstances({});
    converter->listOfTreeTemplates.clear();
    trees.templates.clear();
    return renderers;
}

}  // namespace content
