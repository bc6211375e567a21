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
    const float degrees = listOfWheelColliders.front()->rpm() * Time::deltaTime * WHEEL_ROTATION_FACTOR;
    for (auto& wheel : listOfWheels)
        if (wheel) wheel->Rotate(Vec3(degrees, 0, 0));
}

}  // namespace ringline
