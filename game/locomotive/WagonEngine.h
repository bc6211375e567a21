// A wagon of a consist: prepares its rigid body and wheel contacts like the locomotive and spins its
// visual wheels. It has no drive and no brake; the couplings pull and push it.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelContact.h"

namespace ringline {

class WagonEngine : public engine::Behaviour {
    RINGLINE_COMPONENT(WagonEngine)
  public:
    // Free-rolling wheels keep this tiny torque rather than none.
    static constexpr float ROLLING_MOTOR_TORQUE = 0.00001f;
    static constexpr float WHEEL_ROTATION_FACTOR = 2.0f;

    engine::Ref<engine::GameObject> centerOfMass;
    std::vector<engine::Ref<engine::Transform>> listOfWheels;
    // Wheel turn not shown yet (see VehicleWheels::Spin).
    float pendingWheelTurn = 0.0f;
    std::vector<engine::Ref<engine::WheelContact>> listOfWheelColliders;
    engine::Ref<engine::RigidBody> currentRigidbody;

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace ringline
