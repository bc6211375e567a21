#include "engine/ui/CanvasBatcher.h"

#include <algorithm>
#include <limits>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

void CanvasBatcher::Append(UiDrawList& list, Canvas& canvas,
                           const std::vector<UiSystem::DrawnGraphic>& graphics) {
    const bool world = !canvas.isScreenSpace();
    Mat4 viewProjection(1.0f);
    Vec3 eye(0.0f);
    if (world && (!canvas.ViewProjection(viewProjection) || !canvas.CameraPosition(eye))) return;
    UiMesh mesh;
    for (const auto& d : graphics) {
        if (d.graphic->drawColor().w <= 0.0f) continue;
        if (d.clipped && (d.clip.width <= 0.0f || d.clip.height <= 0.0f)) continue;
        mesh.Clear();
        // Screen pixels per unit of the graphic's own space, for text rasterised at screen resolution.
        float pixelScale = world ? 2.0f : glm::length(Vec3(d.matrix[0]));
        d.graphic->PopulateMesh(mesh, pixelScale);
        if (mesh.empty()) continue;
        std::shared_ptr<Texture> texture = d.graphic->mainTexture();
        const auto base = static_cast<std::uint32_t>(list.vertices.size());
        float inf = std::numeric_limits<float>::max();
        Vec2 lo{inf, inf}, hi{-inf, -inf};
        for (const UiVertex& v : mesh.vertices) {
            UiVertex out = v;
            out.position = Vec3(d.matrix * Vec4(v.position, 1.0f));
            lo = glm::min(lo, Vec2(out.position));
            hi = glm::max(hi, Vec2(out.position));
            list.vertices.push_back(out);
        }
        if (!world && d.clipped && !d.clip.Overlaps(Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y))) {
            list.vertices.resize(base);
            continue;
        }
        const auto first = static_cast<std::uint32_t>(list.indices.size());
        for (std::uint32_t i : mesh.indices) list.indices.push_back(base + i);
        const auto count = static_cast<std::uint32_t>(mesh.indices.size());
        if (!list.commands.empty()) {
            UiDrawList::Command& last = list.commands.back();
            if (last.texture == texture && last.clip == d.clipped &&
                (!d.clipped || last.clipRect == d.clip) && last.worldSpace == world &&
                (!world || last.viewProjection == viewProjection) &&
                last.firstIndex + last.indexCount == first) {
                last.indexCount += count;
                continue;
            }
        }
        UiDrawList::Command cmd;
        cmd.texture = std::move(texture);
        cmd.clip = d.clipped;
        cmd.clipRect = d.clip;
        cmd.worldSpace = world;
        cmd.viewProjection = viewProjection;
        cmd.cameraPosition = eye;
        cmd.firstIndex = first;
        cmd.indexCount = count;
        list.commands.push_back(std::move(cmd));
    }
}

}  // namespace engine
