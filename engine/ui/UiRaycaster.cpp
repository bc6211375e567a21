#include "engine/ui/UiRaycaster.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
bool ToLocal(const Canvas& canvas, const Mat4& matrix, Vec2 screen, Vec2& local) {
    Vec3 origin, dir;
    if (!canvas.PointerRay(screen, origin, dir)) return false;
    Mat4 inv = glm::inverse(matrix);
    Vec3 o = Vec3(inv * Vec4(origin, 1.0f));
    Vec3 d = Vec3(inv * Vec4(dir, 0.0f));
    if (std::fabs(d.z) < 1e-8f) return false;
    float t = -o.z / d.z;
    if (!canvas.isScreenSpace() && t < 0.0f) return false;
    Vec3 p = o + d * t;
    local = {p.x, p.y};
    return true;
}
}  // namespace

std::vector<UiRaycaster::Result> UiRaycaster::RaycastAll(Vec2 screen) {
    std::vector<Result> hits;
    UiSystem& ui = UiSystem::Current();
    std::vector<Canvas*> canvases = ui.RootCanvases();
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        std::vector<UiSystem::DrawnGraphic> graphics = ui.CollectGraphics(**c);
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            Graphic& graphic = *g->graphic;
            if (!graphic.raycastTarget) continue;
            if (g->clipped && !g->clip.Contains(screen)) continue;
            Vec2 local;
            if (!ToLocal(**c, g->matrix, screen, local)) continue;
            if (!graphic.rectTransform().rect().Contains(local) || !graphic.HitTest(local)) continue;
            hits.push_back({&graphic, &graphic.gameObject(), *c, local});
        }
    }
    return hits;
}

GameObject* UiRaycaster::RaycastTop(Vec2 screen) {
    auto hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

}  // namespace engine
