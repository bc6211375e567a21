// Chases a target from behind and above with damped yaw and height. It sits on the main camera; the
// camera views, the locomotive's setup and the end-of-run sequences retarget and retune it.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace ringline {

class SmoothFollow3D : public engine::Behaviour {
    RINGLINE_COMPONENT(SmoothFollow3D)
  public:
    engine::Ref<engine::Transform> target;
    float distance = 3.0f;
    float height = 3.0f;
    float heightDamping = 5.0f;
    bool smoothRotation = true;
    float rotationDamping = 10.0f;

    void Start() override;
    void LateUpdate() override;
    // Jumps to the chase position at once (the centre-camera button), skipping the damping.
    void SnapBehindTarget();

    // Yaw interpolation along the shorter arc; the fraction is limited to 0..1.
    static float LerpAngle(float from, float to, float t);

    RINGLINE_OPERATIONS(SmoothFollow3D, RINGLINE_OP(SmoothFollow3D, SnapBehindTarget))

  private:
    void Place(float yaw, float y);
};

}  // namespace ringline
