// The wheel and body preparation the locomotive and the wagons share: wheel contacts under a
// "stabilizer" parent become invisible zero-friction spheres, every wheel gets its force application
// point, and the rigid body gets its centre of mass and smooth, continuous motion.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class Component;
class Transform;
class GameObject;
class RigidBody;
class WheelContact;
}  // namespace engine

namespace ringline {

class VehicleWheels {
  public:
    // For every active wheel contact of the vehicle and its descendants, in hierarchy order; returns
    // them (stabilizer ones included, now disabled) so the caller can add its own settings.
    static std::vector<engine::WheelContact*> Prepare(engine::GameObject& vehicle);
    // The sphere that stands in for one wheel contact, named after it plus "_sphere".
    static engine::GameObject* MakeSphere(engine::WheelContact& wheel);
    static bool UnderStabilizer(const engine::WheelContact& wheel);
    // The vehicle's rigid body set up for driving, or null (logged as an error naming `kind`) when
    // the vehicle has none.
    static engine::RigidBody* PrepareBody(engine::Component& vehicle, engine::GameObject* centerOfMass,
                                          const std::string& kind);
    // Turns the wheel looks about their axles by `degrees`, gathered in `pending` until the turn shows:
    // standing wheels are left untouched, so the renderer keeps them as still.
    static void Spin(std::vector<engine::Ref<engine::Transform>>& wheels, float& pending, float degrees);
};

}  // namespace ringline
