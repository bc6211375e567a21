// What one camera (or the sun's shadow map) draws this frame: the renderers that pass the layer mask and the
// frustum, opaque ones grouped by material, mesh and the lights that reach them (one instanced draw per
// group when batching) and drawn nearest group first so hidden pixels are not shaded, transparent ones
// back to front. Built by the GL renderer; back-end free so culling and batching can be tested without a
// context.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class LightSelection;
class Material;
class Mesh;
class MeshRenderer;

class RenderQueue {
  public:
    // Column-major model matrix, then the 3x3 normal matrix: the per-instance vertex stream.
    struct Instance {
        float model[16];
        float normal[9];
    };
    struct Batch {
        // The first renderer of the batch: it holds the shared mesh and material.
        MeshRenderer* renderer;
        Mesh* mesh;
        Material* material;
        std::uint32_t firstInstance;
        std::uint32_t instanceCount;
        // Bits over LightSelection::candidates(): the lights that reach every instance.
        std::uint64_t lights = 0;
        bool receiveShadows = false;
    };
    // The shadow-caster passes keep opaque and cut-out renderers that cast shadows (still or moving ones,
    // see MeshRenderer::moving) and sort them by distance from eye, like the colour pass.
    enum class Pass { Color, StillShadowCasters, MovingShadowCasters };

    // lights (may be nullptr: no lights) splits batches by the lights that reach their objects.
    void Build(const std::vector<MeshRenderer*>& renderers, const Mat4& viewProjection, Vec3 eye,
               std::uint32_t cullingMask, bool batching, const LightSelection* lights = nullptr,
               Pass pass = Pass::Color);

    const std::vector<Batch>& opaque() const { return opaqueBatches; }
    const std::vector<Batch>& transparent() const { return transparentBatches; }
    const std::vector<Instance>& instances() const { return instanceData; }
    int visibleCount() const { return visible; }
    int culledCount() const { return culled; }

  private:
    struct Item {
        MeshRenderer* renderer;
        std::uint64_t key0;
        std::uint64_t key1;
        std::uint64_t lights;
        bool receiveShadows;
        float distance;
    };
    void Append(const std::vector<Item>& items, std::vector<Batch>& out, bool merge);

    std::vector<Item> opaqueItems;
    std::vector<Item> transparentItems;
    std::vector<Batch> opaqueBatches;
    std::vector<Batch> transparentBatches;
    // Scratch for ordering the opaque batches: nearest distance and index, and the reordered list.
    std::vector<std::pair<float, std::uint32_t>> nearest;
    std::vector<Batch> sorted;
    std::vector<Instance> instanceData;
    int visible = 0;
    int culled = 0;
};

}  // namespace engine
