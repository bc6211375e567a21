#include "engine/render/Mesh.h"

#include <atomic>

namespace engine {

namespace {
std::uint64_t NextId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
}  // namespace

Mesh::Mesh() : meshId(NextId()) {}

Mesh::Mesh(std::string name) : name(std::move(name)), meshId(NextId()) {}

Mesh::Mesh(const Mesh& o)
    : name(o.name),
      vertices(o.vertices),
      normals(o.normals),
      uv(o.uv),
      colors(o.colors),
      indices(o.indices),
      localBounds(o.localBounds),
      meshId(NextId()) {}

void Mesh::MarkChanged() {
    // New arrays were filled in: they are the mesh now.
    released = false;
    RecalculateBounds();
    ++changeVersion;
}

void Mesh::ReleaseAfterUpload() {
    if (!releaseAfterUpload || released) return;
    releasedTriangles = indices.size() / 3;
    released = true;
    // Swapped with empty vectors: clear() would keep the capacity.
    std::vector<Vec3>().swap(vertices);
    std::vector<Vec3>().swap(normals);
    std::vector<Vec2>().swap(uv);
    std::vector<Vec4>().swap(colors);
    std::vector<std::uint32_t>().swap(indices);
}

void Mesh::RecalculateBounds() {
    localBounds = {};
    for (const Vec3& v : vertices) localBounds.Encapsulate(v);
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vec3{0.0f});
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Unnormalised: longer for larger triangles, which is the weighting wanted.
        const Vec3 n = FaceNormal(vertices[a], vertices[b], vertices[c]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vec3& n : normals) {
        const float len = glm::length(n);
        n = len > 1e-12f ? n / len : Vec3{0, 1, 0};
    }
}

std::string Mesh::Validate() const {
    if (indices.size() % 3 != 0)
        return "index count " + std::to_string(indices.size()) + " is not a multiple of 3";
    if (!normals.empty() && normals.size() != vertices.size())
        return "normals (" + std::to_string(normals.size()) + ") do not match vertices (" +
               std::to_string(vertices.size()) + ")";
    if (!uv.empty() && uv.size() != vertices.size())
        return "uv (" + std::to_string(uv.size()) + ") do not match vertices (" +
               std::to_string(vertices.size()) + ")";
    if (!colors.empty() && colors.size() != vertices.size())
        return "colors (" + std::to_string(colors.size()) + ") do not match vertices (" +
               std::to_string(vertices.size()) + ")";
    for (std::uint32_t i : indices)
        if (i >= vertices.size())
            return "index " + std::to_string(i) + " out of range (" + std::to_string(vertices.size()) +
                   " vertices)";
    return {};
}

}  // namespace engine
