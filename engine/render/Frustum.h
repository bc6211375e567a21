// The six planes of a camera's view volume, for throwing away objects whose bounds lie outside it.
#pragma once

#include <array>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

class Frustum {
  public:
    // From a projection * view matrix with clip depth -w..w.
    explicit Frustum(const Mat4& viewProjection);
    // False only when the box is certainly outside; a box near a corner may pass.
    bool Intersects(const Bounds& b) const;

  private:
    std::array<Vec4, 6> planes;
};

}  // namespace engine
