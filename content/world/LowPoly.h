// Flat-shaded meshes for the world's low-poly look: every triangle has its own vertices, its face
// normal and one colour. Builders add boxes, prisms and grids, then take the mesh.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/render/Mesh.h"

namespace content {

class LowPoly {
  public:
    using Vec3 = engine::Vec3;
    using Vec4 = engine::Vec4;

    // One triangle facing the side `facing` points to (the winding is chosen to match).
    void Triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 facing, Vec4 color);
    // a b c d round the quad's edge, in either direction.
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 facing, Vec4 color);
    // An axis-aligned box placed by a matrix (centre at the origin before placement).
    void Box(const engine::Mat4& place, Vec3 size, Vec4 color, bool bottom = false);
    // A prism of `sides` around Y from y0 to y1 with radii r0 (bottom) and r1 (top): trunks, cones.
    void Prism(Vec3 base, float height, float r0, float r1, int sides, Vec4 color, float turn = 0);
    // A grid of (cellsX + 1) × (cellsZ + 1) heights; keep(i, j) may drop cells (tunnel mouths).
    void Grid(Vec3 origin, float cell, int cellsX, int cellsZ, const std::function<float(int, int)>& height,
              const std::function<Vec4(Vec3 centre, Vec3 normal)>& color,
              const std::function<bool(int, int)>& keep = {});

    // The colour a little lighter (amount > 0) or darker, so faces of one colour read apart.
    static Vec4 Shade(Vec4 c, float amount);

    bool empty() const { return mesh->vertices.empty(); }
    std::size_t triangleCount() const { return mesh->indices.size() / 3; }
    // The drawn mesh (bounds computed) and the same triangles for a mesh collider.
    std::shared_ptr<engine::Mesh> Take(const std::string& name);
    // The same for a mesh that is only drawn: its arrays are freed once the GL holds them. Take the
    // collider's triangles (Collision) first.
    std::shared_ptr<engine::Mesh> TakeDrawOnly(const std::string& name);
    std::shared_ptr<const engine::TriangleMesh> Collision() const;

  private:
    std::shared_ptr<engine::Mesh> mesh = std::make_shared<engine::Mesh>();
};

}  // namespace content
