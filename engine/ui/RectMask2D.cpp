#include "engine/ui/RectMask2D.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool RectMask2D::ScreenClipRect(Rect& out) const {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return false;
    Vec3 corners[4];
    rt->GetWorldCorners(corners);
    Canvas* root = rt->rootCanvas();
    Mat4 project(1.0f);
    bool world = root && !root->isScreenSpace();
    if (world && !root->ViewProjection(project)) return false;
    float inf = std::numeric_limits<float>::max();
    Vec2 lo{inf, inf}, hi{-inf, -inf};
    for (Vec3 c : corners) {
        Vec2 p{c.x, c.y};
        if (world) {
            Vec4 clip = project * Vec4(c, 1.0f);
            if (clip.w <= 1e-6f) return false;
            Vec2 ndc = Vec2(clip.x, clip.y) / clip.w;
            p = (ndc * 0.5f + 0.5f) *
                Vec2(static_cast<float>(Screen::width), static_cast<float>(Screen::height));
        }
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    out = Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
    return true;
}

}  // namespace engine
