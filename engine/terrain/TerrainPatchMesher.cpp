#include "engine/terrain/TerrainPatchMesher.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/terrain/TerrainData.h"

namespace engine {

std::shared_ptr<Mesh> TerrainPatchMesher::Build(const HeightSource& height, const Patch& patch, int lod,
                                                unsigned coarserSides, Vec3 cellScale, int resolution) {
    const int step = 1 << lod;
    const int n = patch.cells / step;
    auto mesh = std::make_shared<Mesh>("TerrainPatch L" + std::to_string(lod));
    const auto row = static_cast<std::size_t>(n + 1);
    mesh->vertices.reserve(row * row);
    mesh->normals.reserve(row * row);
    mesh->uv.reserve(row * row);
    const float uvScale = 1.0f / static_cast<float>(resolution - 1);
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const int x = patch.x0 + i * step;
            const int z = patch.z0 + j * step;
            mesh->vertices.push_back({i * step * cellScale.x, height(x, z), j * step * cellScale.z});
            // Full-resolution slopes, so lighting does not jump when the level changes.
            const float sx = (height(x + 1, z) - height(x - 1, z)) / (2.0f * cellScale.x);
            const float sz = (height(x, z + 1) - height(x, z - 1)) / (2.0f * cellScale.z);
            mesh->normals.push_back(glm::normalize(Vec3(-sx, 1.0f, -sz)));
            mesh->uv.push_back({x * uvScale, z * uvScale});
        }

    // Folding an odd edge vertex onto its lower even neighbour turns the two edge cells into a fan that
    // ends on the coarse neighbour's vertices; the triangles that collapse are dropped.
    auto index = [&](int i, int j) {
        if ((coarserSides & LEFT) && i == 0 && (j & 1)) --j;
        else if ((coarserSides & RIGHT) && i == n && (j & 1)) --j;
        else if ((coarserSides & BOTTOM) && j == 0 && (i & 1)) --i;
        else if ((coarserSides & TOP) && j == n && (i & 1)) --i;
        return static_cast<std::uint32_t>(static_cast<std::size_t>(j) * row + i);
    };
    mesh->indices.reserve(static_cast<std::size_t>(n) * n * 6);
    // Folding leaves some triangles with two corners on one vertex; they have no area and are dropped.
    const auto r = static_cast<long>(row);
    auto turn = [r](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const long ai = a % r, aj = a / r, bi = b % r, bj = b / r, ci = c % r, cj = c / r;
        return (bi - ai) * (cj - aj) - (ci - ai) * (bj - aj);
    };
    auto triangle = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        if (turn(a, b, c) != 0) mesh->indices.insert(mesh->indices.end(), {a, b, c});
    };
    // Where a coarser top and a coarser right side meet, folding puts the corner cell's first triangle on
    // one line seen from above: its inner vertex stands off that line in height, so the triangle is upright
    // and dropping it would open a crack. That cell is split along its other diagonal instead.
    auto upright = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        return a != b && b != c && a != c && turn(a, b, c) == 0;
    };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const std::uint32_t a = index(i, j), b = index(i + 1, j), c = index(i + 1, j + 1), d = index(i, j + 1);
            if (upright(a, b, d) || upright(b, c, d)) {
                triangle(a, b, c);
                triangle(a, c, d);
                continue;
            }
            // Split along (i + 1, j)-(i, j + 1), as the height-field collider splits its cells.
            triangle(a, b, d);
            triangle(b, c, d);
        }
    mesh->MarkChanged();
    return mesh;
}

std::vector<float> TerrainPatchMesher::LevelErrors(const TerrainData& data, const Patch& patch, int levels) {
    std::vector<float> errors(static_cast<std::size_t>(levels), 0.0f);
    const float scale = data.size().y;
    for (int lod = 1; lod < levels; ++lod) {
        const int step = 1 << lod;
        float worst = errors[static_cast<std::size_t>(lod - 1)];
        for (int z = patch.z0; z <= patch.z0 + patch.cells; ++z)
            for (int x = patch.x0; x <= patch.x0 + patch.cells; ++x) {
                const int cx = std::min((x - patch.x0) / step, patch.cells / step - 1);
                const int cz = std::min((z - patch.z0) / step, patch.cells / step - 1);
                const int ax = patch.x0 + cx * step, az = patch.z0 + cz * step;
                const float u = static_cast<float>(x - ax) / step;
                const float v = static_cast<float>(z - az) / step;
                const float h00 = data.GetHeight(ax, az), h10 = data.GetHeight(ax + step, az);
                const float h01 = data.GetHeight(ax, az + step), h11 = data.GetHeight(ax + step, az + step);
                const float coarse = u + v <= 1.0f ? h00 + u * (h10 - h00) + v * (h01 - h00)
                                                   : h11 + (1.0f - u) * (h01 - h11) + (1.0f - v) * (h10 - h11);
                worst = std::max(worst, std::fabs(coarse - data.GetHeight(x, z)) * scale);
            }
        errors[static_cast<std::size_t>(lod)] = worst;
    }
    return errors;
}

}  // namespace engine
