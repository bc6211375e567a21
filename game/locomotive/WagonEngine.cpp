#include "game/locomotive/WagonEngine.h"

#include "engine/core/Time.h"
#include "game/locomotive/VehicleWheels.h"

namespace ringline {

using namespace engine;

void WagonEngine::Start() {
    currentRigidbody = VehicleWheels::PrepareBody(*this, centerOfMass.get(), "WagonEngine");
    for (WheelContact* w : VehicleWheels::Prepare(gameObject())) w->motorTorque = ROLLING_MOTOR_TORQUE;
}

void WagonEngine::FixedUpdate() {
    if (listOfWheelColliders.empty() || !listOfWheelColliders.front()) return;
    VehicleWheels::Spin(listOfWheels, pendingWheelTurn,
                        listOfWheelColliders.front()->rpm() * Time::deltaTime * WHEEL_ROTATION_FACTOR);
}

}  // namespace ringline
