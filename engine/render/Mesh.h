// Triangle mesh on the CPU: positions, normals, texture coordinates, vertex colours and indices.
// MeshFactory and content code fill it and call MarkChanged(); the GL back end re-uploads on a new version.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

class Mesh {
  public:
    Mesh();
    explicit Mesh(std::string name);
    // A copy is a new mesh with its own id (it is uploaded separately).
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;

    std::string name;
    std::vector<Vec3> vertices;
    // Empty normals are computed on upload; empty uv and colours read as zero and white.
    std::vector<Vec3> normals;
    std::vector<Vec2> uv;
    std::vector<Vec4> colors;
    // Three per triangle, counter-clockwise seen from the side the face looks at.
    std::vector<std::uint32_t> indices;
    // Set on a mesh that is only ever drawn: once the GL holds its copy, the upload frees the arrays above
    // (the bounds and the triangle count stay). Leave it off for a mesh anything reads later: colliders
    // made after the first frame, merges, billboard pictures, writers.
    bool releaseAfterUpload = false;

    // Call after editing the arrays: recomputes the bounds and asks for a new upload.
    void MarkChanged();
    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    void RecalculateBounds();

    const Bounds& bounds() const { return localBounds; }
    std::size_t triangleCount() const { return released ? releasedTriangles : indices.size() / 3; }
    // Frees the arrays (keeping the bounds and the triangle count) when releaseAfterUpload is set; called
    // by the GL back end after it has copied them.
    void ReleaseAfterUpload();
    // True once the arrays were freed: they are empty and the mesh is drawn from the GL's copy.
    bool arraysReleased() const { return released; }
    std::uint64_t id() const { return meshId; }
    std::uint64_t version() const { return changeVersion; }

    // Empty when the arrays can be drawn; otherwise what is wrong with them.
    std::string Validate() const;

    // Geometric normal of a triangle wound counter-clockwise in this engine's left-handed space.
    static Vec3 FaceNormal(Vec3 a, Vec3 b, Vec3 c) { return -glm::cross(b - a, c - a); }

  private:
    Bounds localBounds;
    bool released = false;
    std::size_t releasedTriangles = 0;
    std::uint64_t meshId;
    std::uint64_t changeVersion = 1;
};

}  // namespace engine
