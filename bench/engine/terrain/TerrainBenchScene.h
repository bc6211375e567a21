// The scene the terrain benchmarks measure: four 1 km tiles of hills in a 2 x 2 block, linked, with four
// painted layers and about 3,000 trees of two kinds a tile, drawn with the settings the game's tiles use
// (pixel error 34, base map beyond 350 m, billboards beyond a phone level's shadow distance).
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Hash.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/terrain/Terrain.h"

namespace bench {

using namespace engine;

inline float HillHeight01(float x, float z) {
    const float broad = 0.45f + 0.3f * std::sin(x * 0.0041f) * std::cos(z * 0.0037f);
    const float ridges = 0.12f * std::sin(x * 0.013f + z * 0.009f) + 0.05f * std::sin(x * 0.031f - z * 0.027f);
    return std::clamp(broad + ridges, 0.0f, 1.0f);
}

inline std::shared_ptr<Texture> Speckled(Vec4 base, float spread, std::uint32_t seed) {
    std::vector<std::uint8_t> px(64 * 64 * 4);
    for (int i = 0; i < 64 * 64; ++i) {
        const float n = (static_cast<float>(Hash::Mix(seed + static_cast<std::uint32_t>(i)) & 255) / 255.0f - 0.5f) * spread;
        for (int k = 0; k < 3; ++k)
            px[static_cast<std::size_t>(i) * 4 + k] =
                static_cast<std::uint8_t>(std::clamp(base[k] + n, 0.0f, 1.0f) * 255.0f);
        px[static_cast<std::size_t>(i) * 4 + 3] = 255;
    }
    return std::make_shared<Texture>(64, 64, std::move(px));
}

inline std::vector<TreePrototype> TreeKinds() {
    auto trunk = MeshFactory::Cylinder(0.25f, 2.0f, 6, false);
    auto crown = MeshFactory::Sphere(1.0f, 7, 5);
    const Mat4 up1 = glm::translate(Mat4(1.0f), Vec3(0, 1, 0));
    auto pine = MeshFactory::Merge({{trunk.get(), up1, {0.35f, 0.24f, 0.14f, 1}},
                                    {crown.get(), glm::scale(glm::translate(Mat4(1.0f), Vec3(0, 4.2f, 0)), Vec3(1.6f, 3.2f, 1.6f)),
                                     {0.13f, 0.33f, 0.16f, 1}}});
    auto broadleaf = MeshFactory::Merge({{trunk.get(), up1, {0.38f, 0.27f, 0.16f, 1}},
                                         {crown.get(), glm::scale(glm::translate(Mat4(1.0f), Vec3(0, 3.6f, 0)), Vec3(2.3f, 2.0f, 2.3f)),
                                          {0.33f, 0.52f, 0.20f, 1}}});
    return {{"Pine", pine, Material::Create({1, 1, 1, 1}, "Pine")},
            {"Broadleaf", broadleaf, Material::Create({1, 1, 1, 1}, "Broadleaf")}};
}

inline std::shared_ptr<TerrainData> HillTile(int row, int col, int resolution, int treesPerTile) {
    auto data = std::make_shared<TerrainData>();
    data->name = "Tile_" + std::to_string(row) + "_" + std::to_string(col);
    data->SetHeightmapResolution(resolution);
    data->SetSize({1000, 160, 1000});
    const int r = data->heightmapResolution();
    const Vec3 corner{col * 1000.0f, 0, row * 1000.0f};
    HeightGrid grid(r, r);
    for (int z = 0; z < r; ++z)
        for (int x = 0; x < r; ++x) grid(z, x) = HillHeight01(corner.x + x * 1000.0f / (r - 1), corner.z + z * 1000.0f / (r - 1));
    data->SetHeights(0, 0, grid);
    data->SetTerrainLayers({{"Sand", Speckled({0.78f, 0.70f, 0.48f, 1}, 0.12f, 1), {8, 8}},
                            {"Grass", Speckled({0.36f, 0.55f, 0.24f, 1}, 0.15f, 2), {10, 10}},
                            {"Forest floor", Speckled({0.22f, 0.34f, 0.16f, 1}, 0.12f, 3), {10, 10}},
                            {"Rock", Speckled({0.52f, 0.49f, 0.45f, 1}, 0.2f, 4), {15, 15}}});
    data->SetAlphamapResolution(256);
    const int a = data->alphamapResolution();
    AlphaGrid weights(a, a, 4);
    for (int z = 0; z < a; ++z)
        for (int x = 0; x < a; ++x) {
            const float u = (x + 0.5f) / a, v = (z + 0.5f) / a;
            const float h = data->GetInterpolatedHeight(u, v) / data->size().y;
            const float steep = 1.0f - data->GetInterpolatedNormal(u, v).y;
            const float forest = 0.5f + 0.5f * std::sin((corner.x + u * 1000) * 0.006f + (corner.z + v * 1000) * 0.004f);
            float w[4] = {std::clamp((0.35f - h) * 8.0f, 0.0f, 1.0f), 1.0f, forest > 0.7f ? 1.5f : 0.0f,
                          std::clamp((h - 0.7f) * 8.0f + steep * 12.0f, 0.0f, 3.0f)};
            const float sum = w[0] + w[1] + w[2] + w[3];
            for (int l = 0; l < 4; ++l) weights(z, x, l) = w[l] / sum;
        }
    data->SetAlphamaps(0, 0, weights);
    data->SetTreePrototypes(TreeKinds());
    std::vector<TreeInstance> trees;
    for (std::uint32_t i = 0; static_cast<int>(trees.size()) < treesPerTile && i < 40u * static_cast<std::uint32_t>(treesPerTile); ++i) {
        const std::uint32_t seed = Hash::Mix(i * 2654435761u + static_cast<std::uint32_t>(row * 7 + col * 13));
        TreeInstance t;
        t.position = {(seed & 0xffff) / 65536.0f, 0, (seed >> 16) / 65536.0f};
        const float forest = 0.5f + 0.5f * std::sin((corner.x + t.position.x * 1000) * 0.006f +
                                                    (corner.z + t.position.z * 1000) * 0.004f);
        if (forest < 0.6f) continue;
        t.prototypeIndex = static_cast<int>(Hash::Mix(seed) & 1);
        const float s = 0.8f + 0.5f * ((Hash::Mix(seed + 1) & 255) / 255.0f);
        t.widthScale = t.heightScale = s;
        t.rotation = static_cast<float>(Hash::Mix(seed + 2) % 360);
        trees.push_back(t);
    }
    data->SetTreeInstances(trees);
    return data;
}

// Four linked tiles in rows 0..1 and columns 0..1, set up as the game's tiles are.
inline std::vector<Terrain*> BuildTiles(int resolution = 513, int treesPerTile = 3000, float billboardDistance = 40) {
    std::vector<Terrain*> tiles;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col) {
            auto data = HillTile(row, col, resolution, treesPerTile);
            GameObject* go = Terrain::CreateTerrainGameObject(data, "Tile_" + std::to_string(row) + "_" + std::to_string(col));
            go->transform().SetPosition({col * 1000.0f, 0, row * 1000.0f});
            Terrain* t = go->GetComponent<Terrain>();
            t->castShadows = false;
            t->treeDistance = 1000;
            t->treeBillboardDistance = billboardDistance;
            t->treeCrossFadeLength = 10;
            t->heightmapPixelError = 34;
            t->basemapDistance = 350;
            tiles.push_back(t);
        }
    auto at = [&](int row, int col) -> Terrain* {
        return row < 0 || col < 0 || row > 1 || col > 1 ? nullptr : tiles[static_cast<std::size_t>(row * 2 + col)];
    };
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col)
            at(row, col)->SetNeighbors(at(row, col - 1), at(row + 1, col), at(row, col + 1), at(row - 1, col));
    for (Terrain* t : tiles) t->Flush();
    return tiles;
}

inline Camera* MainCamera() {
    GameObject* go = GameObject::Create("Main Camera");
    go->tag = Camera::MAIN_CAMERA_TAG;
    Camera* c = go->AddComponent<Camera>();
    c->farClipPlane = 1000;
    c->clearFlags = Camera::ClearFlags::Skybox;
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>(Light::Type::Directional);
    sun->transform().SetRotation(Math::Euler(50, -30, 0));
    return c;
}

// Ground level: 2 m over the ground in a forest stripe of tile (1, 1) (t), looking a little down over
// the forest and the hills beyond, so near trees, the cross-fade, far billboards and the base map are in view.
inline void GroundView(Camera& c, const Terrain& t) {
    const Vec3 at{1600, 0, 1300};
    const float eyeY = t.SampleHeight(at) + 2.0f;
    c.transform().SetPosition({at.x, eyeY, at.z});
    c.transform().LookAt(Vec3(1317, eyeY - 21.0f, 1583));
}

// High up: 600 m over the block's edge, looking over all four tiles.
inline void HighView(Camera& c) {
    c.transform().SetPosition({1000, 600, -250});
    c.transform().LookAt(Vec3(1000, 0, 900));
}

}  // namespace bench
