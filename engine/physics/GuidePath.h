// A line that rail guides hold vehicles to (a track's centreline at rail height). The physics
// guide asks it for the closest point each step; content (the track) implements it.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct GuideFrame {
    float distance = 0;  // along the path, from its start
    Vec3 point{0};       // on the path
    Vec3 tangent{0, 0, 1};
    Vec3 lateral{1, 0, 0};  // horizontal, to the right of the tangent
    Vec3 up{0, 1, 0};
    float curvature = 0;  // 1/m, positive where the path turns right
};

class GuidePath {
  public:
    virtual ~GuidePath() = default;
    // Closest point of the path to worldPoint (in plan). hint is a distance near the answer, or < 0.
    virtual GuideFrame Project(Vec3 worldPoint, float hint) const = 0;
    virtual GuideFrame FrameAt(float distance) const = 0;
    virtual float Length() const = 0;
    virtual bool IsClosed() const = 0;
};

}  // namespace engine
