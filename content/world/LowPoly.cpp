/*
 * Appends flat-coloured triangles to a mesh under construction. Quad, Box, Prism and Grid all end
 * in Triangle, which settles the winding and drops triangles without area. Take hands the mesh
 * over and puts an empty one in its place, so the same builder can go on to make another.
 */
#include "content/world/LowPoly.h"

#include <algorithm>
#include <cmath>

namespace content {

using engine::Mesh;

void LowPoly::Triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 facing, Vec4 color) {
    Vec3 n = Mesh::FaceNormal(a, b, c);
    const float length = glm::length(n);
    // A triangle with almost no area has no usable normal to divide by its length, so it adds
    // nothing; the triangle count can be lower than the number of calls.
    if (length < 1e-9f) return;
    if (glm::dot(n, facing) < 0) {
        // Swapping two corners reverses the winding, and negating n keeps the normal in step with
        // it.
        std::swap(b, c);
        n = -n;
    }
    const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
    for (Vec3 v : {a, b, c}) {
        mesh->vertices.push_back(v);
        mesh->normals.push_back(n / length);
        mesh->colors.push_back(color);
    }
    mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2});
}

// Split along a to c, so the corners must follow the edge in order; a crossed order would give
// overlapping triangles.
void LowPoly::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 facing, Vec4 color) {
    Triangle(a, b, c, facing, color);
    Triangle(a, c, d, facing, color);
}

void LowPoly::Box(const engine::Mat4& m, Vec3 s, Vec4 color, bool bottom) {
    const Vec3 h = 0.5f * s;
    auto p = [&](float x, float y, float z) { return Vec3(m * engine::Vec4(x * h.x, y * h.y, z * h.z, 1)); };
    // With w = 0 the matrix's translation drops out, leaving directions that turn with the box.
    auto axis = [&](float x, float y, float z) { return Vec3(m * engine::Vec4(x, y, z, 0)); };
    Quad(p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), axis(0, 1, 0), color);
    Quad(p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1), axis(0, 0, -1), Shade(color, -0.08f));
    Quad(p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), p(-1, -1, 1), axis(0, 0, 1), Shade(color, -0.12f));
    Quad(p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), p(-1, -1, -1), axis(-1, 0, 0), Shade(color, -0.18f));
    Quad(p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1), axis(1, 0, 0), Shade(color, -0.04f));
    if (bottom) Quad(p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1), axis(0, -1, 0), color);
}

engine::Vec4 LowPoly::Shade(Vec4 c, float amount) {
    // Alpha is kept and the rest is clamped: 0.9 with amount 0.2 would be 1.08 and becomes 1.
    return {std::clamp(c.x * (1 + amount), 0.0f, 1.0f), std::clamp(c.y * (1 + amount), 0.0f, 1.0f),
            std::clamp(c.z * (1 + amount), 0.0f, 1.0f), c.w};
}

void LowPoly::Prism(Vec3 base, float height, float r0, float r1, int sides, Vec4 color, float turn) {
    const Vec3 top = base + Vec3(0, height, 0);
    for (int i = 0; i < sides; ++i) {
        const float a0 = turn + engine::Math::PI * 2 * i / sides;
        const float a1 = turn + engine::Math::PI * 2 * (i + 1) / sides;
        const Vec3 d0(std::sin(a0), 0, std::cos(a0)), d1(std::sin(a1), 0, std::cos(a1));
        // Points outwards between the side's two edges and tilts up with the taper: radii 1 and 0
        // over a height of 2 add 0.5 upwards. The max avoids dividing by a zero height.
        const Vec3 out = glm::normalize(d0 + d1) + Vec3(0, (r0 - r1) / std::max(height, 0.01f), 0);
        // One tone per side, lightest where the side's middle angle is 0.8 radians, so the sides
        // read apart.
        const Vec4 shade = Shade(color, 0.12f * std::cos(0.5f * (a0 + a1) - 0.8f));
        // With r1 = 0 the top is a point, so each side is one triangle and no cap is needed. The
        // underside is left open in both cases.
        if (r1 > 0) {
            Quad(base + d1 * r0, top + d1 * r1, top + d0 * r1, base + d0 * r0, out, shade);
            Triangle(top, top + d1 * r1, top + d0 * r1, Vec3(0, 1, 0), color);
        } else {
            Triangle(base + d1 * r0, top, base + d0 * r0, out, shade);
        }
    }
}

void LowPoly::Grid(Vec3 origin, float cell, int cellsX, int cellsZ, const std::function<float(int, int)>& height,
                   const std::function<Vec4(Vec3, Vec3)>& color, const std::function<bool(int, int)>& keep) {
    auto at = [&](int i, int j) { return origin + Vec3(i * cell, height(i, j), j * cell); };
    for (int j = 0; j < cellsZ; ++j)
        for (int i = 0; i < cellsX; ++i) {
            if (keep && !keep(i, j)) continue;
            const Vec3 a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            // Split along the diagonal that follows the ground's fold.
            const bool flip = std::fabs(a.y - c.y) > std::fabs(b.y - d.y);
            // Turns the normal upwards before use, so both the winding and the colour callback get
            // the upper side; the colour is asked for once, at the triangle's centre.
            auto tri = [&](Vec3 p, Vec3 q, Vec3 r) {
                Vec3 n = glm::normalize(Mesh::FaceNormal(p, q, r));
                if (n.y < 0) n = -n;
                Triangle(p, q, r, n, color((p + q + r) / 3.0f, n));
            };
            if (!flip) {
                tri(a, d, c);
                tri(a, c, b);
            } else {
                tri(a, d, b);
                tri(b, d, c);
            }
        }
}

std::shared_ptr<engine::Mesh> LowPoly::Take(const std::string& name) {
    auto out = mesh;
    out->name = name;
    // The arrays grew by doubling; a built mesh stays as it is, so the spare room is given back.
    out->vertices.shrink_to_fit();
    out->normals.shrink_to_fit();
    out->colors.shrink_to_fit();
    out->indices.shrink_to_fit();
    out->MarkChanged();
    // Without a fresh mesh, later additions would change the one just handed out.
    mesh = std::make_shared<engine::Mesh>();
    return out;
}

std::shared_ptr<engine::Mesh> LowPoly::TakeDrawOnly(const std::string& name) {
    auto out = Take(name);
    out->releaseAfterUpload = true;
    return out;
}

// Copies the arrays, so the collider's triangles outlive the drawn mesh's. After a Take the
// builder is empty and so is this result.
std::shared_ptr<const engine::TriangleMesh> LowPoly::Collision() const {
    auto t = std::make_shared<engine::TriangleMesh>();
    t->vertices = mesh->vertices;
    t->indices = mesh->indices;
    return t;
}

}  // namespace content
