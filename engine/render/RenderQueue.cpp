#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/render/Frustum.h"
#include "engine/core/LayerMask.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void RenderQueue::Build(const std::vector<MeshRenderer*>& renderers, const Mat4& viewProjection, Vec3 eye,
                        std::uint32_t cullingMask, bool batching) {
    opaqueItems.clear();
    transparentItems.clear();
    opaqueBatches.clear();
    transparentBatches.clear();
    instanceData.clear();
    visible = culled = 0;

    const Frustum frustum(viewProjection);
    for (MeshRenderer* r : renderers) {
        if (!r->mesh || !r->material || r->mesh->indices.empty()) continue;
        if (!LayerMask::Contains(cullingMask, r->gameObject().layer)) continue;
        const Bounds& b = r->bounds();
        if (!frustum.Intersects(b)) {
            ++culled;
            continue;
        }
        ++visible;
        if (r->material->transparent())
            transparentItems.push_back({r, 0, 0, glm::length(b.center() - eye)});
        else
            opaqueItems.push_back({r, r->material->id(), r->mesh->id(), 0.0f});
    }

    std::sort(opaqueItems.begin(), opaqueItems.end(), [](const Item& a, const Item& b) {
        return a.key0 != b.key0 ? a.key0 < b.key0 : a.key1 < b.key1;
    });
    std::stable_sort(transparentItems.begin(), transparentItems.end(),
                     [](const Item& a, const Item& b) { return a.distance > b.distance; });
    instanceData.reserve(opaqueItems.size() + transparentItems.size());
    Append(opaqueItems, opaqueBatches, batching);
    // Merging would break the back-to-front order between objects.
    Append(transparentItems, transparentBatches, false);
}

void RenderQueue::Append(const std::vector<Item>& items, std::vector<Batch>& out, bool merge) {
    for (const Item& it : items) {
        Mesh* mesh = it.renderer->mesh.get();
        Material* mat = it.renderer->material.get();
        if (!merge || out.empty() || out.back().mesh != mesh || out.back().material != mat)
            out.push_back({it.renderer, mesh, mat, static_cast<std::uint32_t>(instanceData.size()), 0});
        ++out.back().instanceCount;
        Instance inst;
        std::memcpy(inst.model, &it.renderer->localToWorld()[0][0], sizeof inst.model);
        std::memcpy(inst.normal, &it.renderer->normalMatrix()[0][0], sizeof inst.normal);
        instanceData.push_back(inst);
    }
}

}  // namespace engine
