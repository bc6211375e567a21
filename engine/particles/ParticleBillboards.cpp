#include "engine/particles/ParticleBillboards.h"

#include <algorithm>

namespace engine {

void ParticleBillboards::Prepare(const std::vector<Particle>& particles, const View& view,
                                 const Mat4& simulationToWorld, const Mat4& worldToMesh) {
    const Vec3 right = view.rotation * Math::Right();
    const Vec3 up = view.rotation * Math::Up();
    const Vec3 forward = view.rotation * Math::Forward();
    const glm::mat3 toMesh(worldToMesh);
    meshRight = toMesh * right;
    meshUp = toMesh * up;
    meshFacing = glm::normalize(toMesh * -forward);
    order.resize(particles.size());
    for (std::size_t i = 0; i < particles.size(); ++i) {
        const Vec3 w = Vec3(simulationToWorld * Vec4(particles[i].position, 1.0f));
        order[i] = {glm::dot(w - view.eye, forward), static_cast<std::uint32_t>(i), w};
    }
    // Farthest first; equal depths keep the particles' own order so frames do not flicker.
    std::stable_sort(order.begin(), order.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
}

void ParticleBillboards::Emit(const Particle&, Vec3 worldCentre, Look look, const Mat4& worldToMesh, Mesh& out,
                              std::size_t at) {
    // The camera's axes are taken into the mesh's frame once per frame (Prepare), so any placement, scale
    // or mirroring of the renderer keeps the quads facing the camera.
    const float h = 0.5f * look.size;
    const Vec3 c = Vec3(worldToMesh * Vec4(worldCentre, 1.0f));
    const Vec3 r = meshRight * h;
    const Vec3 u = meshUp * h;
    const Vec3 corners[4] = {c - r - u, c + r - u, c + r + u, c - r + u};
    static constexpr Vec2 UVS[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const std::size_t v = at * 4;
    for (int k = 0; k < 4; ++k) {
        out.vertices[v + k] = corners[k];
        out.normals[v + k] = meshFacing;
        out.uv[v + k] = UVS[k];
        out.colors[v + k] = look.color;
    }
    // Counter-clockwise seen from the camera.
    const auto b = static_cast<std::uint32_t>(v);
    std::uint32_t* idx = &out.indices[at * 6];
    idx[0] = b;
    idx[1] = b + 1;
    idx[2] = b + 2;
    idx[3] = b;
    idx[4] = b + 2;
    idx[5] = b + 3;
}

void ParticleBillboards::Finish(Mesh& out) { out.MarkChanged(); }

}  // namespace engine
