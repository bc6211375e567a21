// The test rig's train, built in code on a track: a powered vehicle and wagons coupled by character
// joints. Tests and benchmarks build and drive it.
#pragma once

#include <vector>

#include "content/track/TrackSpline.h"
#include "content/track/VehicleDesign.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/RailGuide.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelContact.h"

namespace content {

// Each vehicle is a rigid body with a box body collider, wheel contacts, stabilizer spheres and a
// rail guide.
class TestConsist {
  public:
    // Vehicle 0 (the lead design) faces up the track (down it when reversed) with its centre at
    // `distance`; the others follow.
    static TestConsist Build(const TrackSpline& track, float distance, const VehicleDesign& lead,
                             const VehicleDesign& follower, int followers, bool reversed = false);
    // The rig: the locomotive and three wagons.
    static TestConsist Rig(const TrackSpline& track, float distance) {
        return Build(track, distance, VehicleDesign::Locomotive(), VehicleDesign::Wagon(), 3);
    }

    engine::Ref<engine::GameObject> root;  // tagged "Convoy"
    std::vector<engine::Ref<engine::GameObject>> vehicles;
    std::vector<engine::Ref<engine::RigidBody>> bodies;
    std::vector<engine::Ref<engine::BoxCollider>> bodyColliders;
    std::vector<engine::Ref<engine::RailGuide>> guides;
    std::vector<engine::Ref<engine::CharacterJoint>> couplings;   // couplings[i] joins vehicle i + 1 to i
    std::vector<engine::Ref<engine::WheelContact>> drivenWheels;  // the lead vehicle's

    // Per wheel of the lead vehicle.
    void SetMotorTorque(float torque);
    void SetBrakeTorque(float torque);
    // Every vehicle moving along the track at this speed (m/s; negative runs down the track).
    void SetSpeed(const TrackSpline& track, float speed);
    engine::RigidBody& lead() const { return *bodies.front(); }
    bool AllGuided() const;
};

}  // namespace content
