// Converts between screen points (pixels from the bottom-left corner) and the world through a camera's
// view-projection matrix in GL clip space (depth -1 at the near plane, 1 at the far plane). The render
// layer's Camera and the pointer-driven tools call it.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ray.h"

namespace engine {

class ScreenRay {
  public:
    // The ray from the near plane through the screen point, away from the camera.
    static Ray FromScreenPoint(const Mat4& viewProjection, Vec2 screenPoint, Vec2 screenSize);
    // Pixels of the point, and in z its distance along the view (negative behind the camera).
    static Vec3 ToScreenPoint(const Mat4& viewProjection, Vec3 worldPoint, Vec2 screenSize);
};

}  // namespace engine
