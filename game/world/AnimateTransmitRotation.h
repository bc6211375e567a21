// Copies pivot's world rotation onto slavePivot each physics step (as Euler angles).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace ringline {

class AnimateTransmitRotation final : public engine::Behaviour {
    RINGLINE_COMPONENT(AnimateTransmitRotation)
  public:
    engine::Vec3 axisOffset{0, 0, 0};  // kept for the templates; no rule reads it
    engine::Ref<engine::Transform> pivot;
    engine::Ref<engine::Transform> slavePivot;

    void FixedUpdate() override;
};

}  // namespace ringline
