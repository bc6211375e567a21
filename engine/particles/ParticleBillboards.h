// Turns particles into one mesh of camera-facing quads, back to front for blending, with the colour over
// life in the vertex colours. Built in the frame of the renderer that draws it, whatever the simulation space.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/particles/Particle.h"
#include "engine/render/Mesh.h"

namespace engine {

class ParticleBillboards {
  public:
    struct View {
        Vec3 eye{0.0f};
        Quat rotation{1, 0, 0, 0};
    };
    // What a particle looks like this frame, from its age and the over-life curves.
    struct Look {
        float size;
        Vec4 color;
    };

    // simulationToWorld places particle positions in the world; worldToMesh places world points in the
    // mesh's frame (the inverse of its renderer's placement). look(i) gives particle i's size and colour.
    template <class LookFn>
    void Build(const std::vector<Particle>& particles, const View& view, const Mat4& simulationToWorld,
               const Mat4& worldToMesh, LookFn&& look, Mesh& out);

  private:
    void Prepare(const std::vector<Particle>& particles, const View& view, const Mat4& simulationToWorld,
                 const Mat4& worldToMesh);
    void Emit(Vec3 meshCentre, Look look, Mesh& out, std::size_t at);
    void Finish(Mesh& out);

    struct Item {
        std::uint32_t key;
        std::uint32_t index;
    };
    static std::uint32_t FarthestFirstKey(float depth);
    void SortByKey();
    std::vector<Item> order;
    std::vector<Item> scratch;
    std::vector<Vec3> meshPositions;
    Vec3 meshRight{1, 0, 0};
    Vec3 meshUp{0, 1, 0};
    Vec3 meshFacing{0, 0, -1};
};

template <class LookFn>
void ParticleBillboards::Build(const std::vector<Particle>& particles, const View& view,
                               const Mat4& simulationToWorld, const Mat4& worldToMesh, LookFn&& look, Mesh& out) {
    Prepare(particles, view, simulationToWorld, worldToMesh);
    const std::size_t n = order.size();
    out.vertices.resize(n * 4);
    out.normals.resize(n * 4);
    out.uv.resize(n * 4);
    out.colors.resize(n * 4);
    out.indices.resize(n * 6);
    for (std::size_t i = 0; i < n; ++i) {
        const Item& it = order[i];
        Emit(meshPositions[it.index], look(it.index), out, i);
    }
    Finish(out);
}

}  // namespace engine
