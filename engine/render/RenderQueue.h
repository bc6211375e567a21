// What one camera draws this frame: the renderers that pass the layer mask and the frustum, opaque ones
// grouped by material and mesh (one instanced draw per group when batching), transparent ones back to front.
// Built by the GL renderer; back-end free so culling and batching can be tested without a context.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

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
    };

    void Build(const std::vector<MeshRenderer*>& renderers, const Mat4& viewProjection, Vec3 eye,
               std::uint32_t cullingMask, bool batching);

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
        float distance;
    };
    void Append(const std::vector<Item>& items, std::vector<Batch>& out, bool merge);

    std::vector<Item> opaqueItems;
    std::vector<Item> transparentItems;
    std::vector<Batch> opaqueBatches;
    std::vector<Batch> transparentBatches;
    std::vector<Instance> instanceData;
    int visible = 0;
    int culled = 0;
};

}  // namespace engine
