#include "engine/particles/ParticleBillboards.h"

#include <algorithm>
#include <cstring>

namespace engine {

void ParticleBillboards::Prepare(const std::vector<Particle>& particles, const View& view,
                                 const Mat4& simulationToWorld, const Mat4& worldToMesh) {
    const Vec3 right = view.rotation * Math::Right();
    const Vec3 up = view.rotation * Math::Up();
    const Vec3 forward = view.rotation * Math::Forward();
    // The camera's axes go into the mesh's frame once per frame, so any placement, scale or mirroring of
    // the renderer keeps the quads facing the camera; per particle only its centre is transformed.
    const glm::mat3 toMesh(worldToMesh);
    meshRight = toMesh * right;
    meshUp = toMesh * up;
    meshFacing = glm::normalize(toMesh * -forward);
    const Mat4 simulationToMesh = worldToMesh * simulationToWorld;
    const glm::mat3 linear(simulationToMesh);
    const Vec3 offset(simulationToMesh[3]);
    // View depth straight from the simulation-space position: dot(world - eye, forward) is affine in it.
    const Vec3 depthAxis = glm::transpose(glm::mat3(simulationToWorld)) * forward;
    const float depthOffset = glm::dot(Vec3(simulationToWorld[3]) - view.eye, forward);

    order.resize(particles.size());
    meshPositions.resize(particles.size());
    for (std::size_t i = 0; i < particles.size(); ++i) {
        const Vec3 p = particles[i].position;
        meshPositions[i] = linear[0] * p.x + linear[1] * p.y + linear[2] * p.z + offset;
        order[i] = {FarthestFirstKey(glm::dot(p, depthAxis) + depthOffset), static_cast<std::uint32_t>(i)};
    }
    SortByKey();
}

std::uint32_t ParticleBillboards::FarthestFirstKey(float depth) {
    // Float bits made to order as unsigned integers, then inverted so the largest depth comes first.
    std::uint32_t bits;
    std::memcpy(&bits, &depth, sizeof bits);
    const std::uint32_t ascending = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
    return ~ascending;
}

void ParticleBillboards::SortByKey() {
    // Stable radix sort in three passes of 11 bits: far quicker than a comparison sort on a shuffled
    // frame, and equal depths keep the particles' own order, so frames do not flicker.
    constexpr int BITS = 11;
    constexpr std::uint32_t BUCKETS = 1u << BITS;
    scratch.resize(order.size());
    std::vector<Item>* from = &order;
    std::vector<Item>* to = &scratch;
    for (int shift = 0; shift < 32; shift += BITS) {
        std::uint32_t count[BUCKETS + 1] = {};
        for (const Item& it : *from) ++count[((it.key >> shift) & (BUCKETS - 1)) + 1];
        for (std::uint32_t b = 0; b < BUCKETS; ++b) count[b + 1] += count[b];
        for (const Item& it : *from) (*to)[count[(it.key >> shift) & (BUCKETS - 1)]++] = it;
        std::swap(from, to);
    }
    if (from != &order) order.swap(scratch);
}

void ParticleBillboards::Emit(Vec3 c, Look look, Mesh& out, std::size_t at) {
    const float h = 0.5f * look.size;
    const Vec3 r = meshRight * h;
    const Vec3 u = meshUp * h;
    const std::size_t v = at * 4;
    Vec3* pos = &out.vertices[v];
    pos[0] = c - r - u;
    pos[1] = c + r - u;
    pos[2] = c + r + u;
    pos[3] = c - r + u;
    static constexpr Vec2 UVS[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int k = 0; k < 4; ++k) {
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
