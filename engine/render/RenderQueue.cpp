#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/render/Frustum.h"
#include "engine/core/LayerMask.h"
#include "engine/render/LightSelection.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void RenderQueue::Build(const std::vector<MeshRenderer*>& renderers, const Mat4& viewProjection, Vec3 eye,
                        std::uint32_t cullingMask, bool batching, const LightSelection* lights, Pass pass) {
    opaqueItems.clear();
    transparentItems.clear();
    opaqueBatches.clear();
    transparentBatches.clear();
    instanceData.clear();
    visible = culled = 0;

    const Frustum frustum(viewProjection);
    const bool shadows = pass != Pass::Color;
    for (MeshRenderer* r : renderers) {
        if (!r->mesh || !r->material || r->mesh->triangleCount() == 0) continue;
        if (shadows && (!r->castShadows || r->material->transparent())) continue;
        if (shadows && r->moving() != (pass == Pass::MovingShadowCasters)) continue;
        if (!LayerMask::Contains(cullingMask, r->gameObject().layer)) continue;
        const Bounds& b = r->bounds();
        if (!frustum.Intersects(b)) {
            ++culled;
            continue;
        }
        ++visible;
        const float distance = glm::length(b.center() - eye);
        const std::uint64_t reach = lights ? lights->Reaching(*r) : 0;
        if (r->material->transparent())
            transparentItems.push_back({r, 0, 0, reach, r->receiveShadows, distance});
        else
            opaqueItems.push_back({r, r->material->id(), r->mesh->id(), reach, r->receiveShadows, distance});
    }

    std::sort(opaqueItems.begin(), opaqueItems.end(), [](const Item& a, const Item& b) {
        if (a.key0 != b.key0) return a.key0 < b.key0;
        if (a.key1 != b.key1) return a.key1 < b.key1;
        if (a.lights != b.lights) return a.lights < b.lights;
        if (a.receiveShadows != b.receiveShadows) return a.receiveShadows < b.receiveShadows;
        return a.distance < b.distance;
    });
    std::stable_sort(transparentItems.begin(), transparentItems.end(),
                     [](const Item& a, const Item& b) { return a.distance > b.distance; });
    instanceData.reserve(opaqueItems.size() + transparentItems.size());
    Append(opaqueItems, opaqueBatches, batching);
    // Nearest group first (by its nearest object): the depth test then skips shading hidden pixels.
    nearest.clear();
    std::size_t item = 0;
    for (const Batch& b : opaqueBatches) {
        nearest.push_back({opaqueItems[item].distance, static_cast<std::uint32_t>(nearest.size())});
        item += b.instanceCount;
    }
    std::stable_sort(nearest.begin(), nearest.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    sorted.clear();
    for (const auto& n : nearest) sorted.push_back(opaqueBatches[n.second]);
    opaqueBatches.swap(sorted);
    // Merging would break the back-to-front order between objects.
    Append(transparentItems, transparentBatches, false);
}

void RenderQueue::Append(const std::vector<Item>& items, std::vector<Batch>& out, bool merge) {
    for (const Item& it : items) {
        Mesh* mesh = it.renderer->mesh.get();
        Material* mat = it.renderer->material.get();
        if (!merge || out.empty() || out.back().mesh != mesh || out.back().material != mat ||
            out.back().lights != it.lights || out.back().receiveShadows != it.receiveShadows)
            out.push_back({it.renderer, mesh, mat, static_cast<std::uint32_t>(instanceData.size()), 0, it.lights,
                           it.receiveShadows});
        ++out.back().instanceCount;
        Instance inst;
        std::memcpy(inst.model, &it.renderer->localToWorld()[0][0], sizeof inst.model);
        std::memcpy(inst.normal, &it.renderer->normalMatrix()[0][0], sizeof inst.normal);
        instanceData.push_back(inst);
    }
}

}  // namespace engine
