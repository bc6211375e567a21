// Moves slavePivot by pivot's displacement since start, scaled axis by axis (0 locks an axis, 1
// follows it, -1 mirrors it): sliders and piston rods of a linkage.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace ringline {

class AnimateAxis final : public engine::Behaviour {
    RINGLINE_COMPONENT(AnimateAxis)
  public:
    engine::Vec3 axisToAnimate{0, 0, 0};
    engine::Ref<engine::Transform> pivot;
    engine::Ref<engine::Transform> slavePivot;
    bool global = true;  // world positions, or local ones
    engine::Vec3 startPosition{0, 0, 0};
    engine::Vec3 slaveStartPosition{0, 0, 0};

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace ringline
