#include "engine/input/ScreenRay.h"

#include <cmath>

namespace engine {

Ray ScreenRay::FromScreenPoint(const Mat4& viewProjection, Vec2 screenPoint, Vec2 screenSize) {
    const Vec2 size(std::max(screenSize.x, 1.0f), std::max(screenSize.y, 1.0f));
    const Vec2 ndc = screenPoint / size * 2.0f - 1.0f;
    const Mat4 inverse = glm::inverse(viewProjection);
    Vec4 nearPoint = inverse * Vec4(ndc, -1.0f, 1.0f);
    Vec4 farPoint = inverse * Vec4(ndc, 1.0f, 1.0f);
    const Vec3 a = Vec3(nearPoint) / nearPoint.w;
    const Vec3 b = Vec3(farPoint) / farPoint.w;
    return Ray{a, glm::normalize(b - a)};
}

Vec3 ScreenRay::ToScreenPoint(const Mat4& viewProjection, Vec3 worldPoint, Vec2 screenSize) {
    const Vec4 clip = viewProjection * Vec4(worldPoint, 1.0f);
    // For a perspective projection clip.w is the depth along the view.
    const float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const Vec2 ndc = Vec2(clip) / w;
    return Vec3((ndc * 0.5f + 0.5f) * screenSize, clip.w);
}

}  // namespace engine
