// Small terrain scenes the terrain tests share: rolling hills sampled from one world function, so
// neighbouring tiles meet, and readers of a patch mesh's edge vertices in world space.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainPatchMesher.h"
#include "engine/terrain/TerrainSystem.h"

namespace engine::test {

// Normalised height of the hills at a world position.
inline float Hills(float x, float z) {
    return 0.5f + 0.3f * std::sin(x * 0.007f) * std::cos(z * 0.006f) + 0.1f * std::sin(x * 0.021f + z * 0.015f);
}

// A tile of hills with its corner at `corner`.
inline std::shared_ptr<TerrainData> HillData(Vec3 corner, int resolution = 129, Vec3 size = {1000, 120, 1000}) {
    auto data = std::make_shared<TerrainData>();
    data->name = "Hills";
    data->SetHeightmapResolution(resolution);
    data->SetSize(size);
    const int r = data->heightmapResolution();
    HeightGrid grid(r, r);
    for (int z = 0; z < r; ++z)
        for (int x = 0; x < r; ++x)
            grid(z, x) = Hills(corner.x + x * size.x / (r - 1), corner.z + z * size.z / (r - 1));
    EXPECT_TRUE(data->SetHeights(0, 0, grid));
    return data;
}

inline Terrain* MakeTile(const std::string& name, Vec3 corner, std::shared_ptr<TerrainData> data = nullptr) {
    if (!data) data = HillData(corner);
    GameObject* go = Terrain::CreateTerrainGameObject(std::move(data), name);
    go->transform().SetPosition(corner);
    Terrain* t = go->GetComponent<Terrain>();
    t->Flush();
    return t;
}

// Distinct world positions of the vertices the patch's triangles use along one side.
inline std::vector<Vec3> EdgePoints(const Terrain& terrain, int px, int pz, unsigned side) {
    const MeshRenderer* r = terrain.PatchRenderer(px, pz);
    const Mesh& m = *r->mesh;
    const Vec3 scale = terrain.terrainData->heightmapScale();
    const float w = terrain.patchCells() * scale.x, d = terrain.patchCells() * scale.z;
    const Vec3 origin = r->transform().position();
    std::vector<Vec3> out;
    for (std::uint32_t i : m.indices) {
        const Vec3 v = m.vertices[i];
        const bool on = (side == TerrainPatchMesher::LEFT && std::fabs(v.x) < 1e-3f) ||
                        (side == TerrainPatchMesher::RIGHT && std::fabs(v.x - w) < 1e-3f) ||
                        (side == TerrainPatchMesher::BOTTOM && std::fabs(v.z) < 1e-3f) ||
                        (side == TerrainPatchMesher::TOP && std::fabs(v.z - d) < 1e-3f);
        if (on) out.push_back(origin + v);
    }
    std::sort(out.begin(), out.end(), [](Vec3 a, Vec3 b) { return a.x != b.x ? a.x < b.x : a.z < b.z; });
    out.erase(std::unique(out.begin(), out.end(), [](Vec3 a, Vec3 b) { return glm::length(a - b) < 1e-3f; }),
              out.end());
    return out;
}

// The two lists hold the same points (the same edge vertices on both sides of a seam).
inline ::testing::AssertionResult SameEdge(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << a.size() << " edge vertices against " << b.size();
    for (std::size_t i = 0; i < a.size(); ++i)
        if (glm::length(a[i] - b[i]) > 1e-3f)
            return ::testing::AssertionFailure() << "vertex " << i << " at (" << a[i].x << ", " << a[i].y << ", "
                                                 << a[i].z << ") against (" << b[i].x << ", " << b[i].y << ", "
                                                 << b[i].z << ")";
    return ::testing::AssertionSuccess();
}

}  // namespace engine::test
