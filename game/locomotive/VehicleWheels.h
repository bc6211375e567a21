// The wheel preparation the locomotive and the wagons share: wheel contacts under a "stabilizer"
// parent become invisible zero-friction spheres, and every wheel gets its force application point.
#pragma once

#include <vector>

namespace engine {
class GameObject;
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
};

}  // namespace ringline
