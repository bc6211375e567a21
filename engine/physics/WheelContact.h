// A ray-cast wheel of a RigidBody: suspension, drive, brakes and rolling. Game code sets its motor
// and brake torques each physics step; the physics world applies them.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Collider;
class RigidBody;

struct WheelHit {
    Vec3 point{0};
    Vec3 normal{0, 1, 0};
    Vec3 forwardDir{0, 0, 1};
    Vec3 sidewaysDir{1, 0, 0};
    float force = 0;        // suspension load, N
    float forwardSlip = 0;  // wheel surface speed minus ground speed, m/s
    Collider* collider = nullptr;
};

// A spring-damper suspension along the wheel's down axis, and tyre forces where the ray meets the
// ground: motor and brake torques turn into a longitudinal force limited by the grip the load allows.
class WheelContact final : public Behaviour {
    RINGLINE_COMPONENT(WheelContact)
  public:
    float radius = 0.5f;
    // Travel of the suspension: at full extension the wheel centre sits this far below the
    // transform, fully compressed it sits at the transform.
    float suspensionDistance = 0.3f;
    float spring = 35000.0f;  // N/m
    float damper = 4500.0f;   // N·s/m
    // Tyre and suspension forces act this far above the contact point, along the wheel's up axis.
    float forceAppPointDistance = 0.0f;
    float mass = 20.0f;  // spins the wheel up when the torque exceeds the grip
    float motorTorque = 0.0f;
    float brakeTorque = 0.0f;
    // Grip coefficients: longitudinal force ≤ forwardFriction × load, sideways likewise.
    float forwardFriction = 1.0f;
    float sidewaysFriction = 1.0f;
    // Rolling resistance as a fraction of the load; also a little break-away hold at rest.
    float rollingResistance = 0.002f;
    Vec3 center{0};
    // Layers the wheel rolls on.
    std::uint32_t groundMask = ~0u;

    WheelContact();
    WheelContact(const WheelContact& o);
    ~WheelContact() override;

    float rpm() const { return spin * 60.0f / (2.0f * Math::PI); }
    bool isGrounded() const { return grounded; }
    // Suspension force of the last step, N.
    float load() const { return grounded ? hit.force : 0.0f; }
    bool GetGroundHit(WheelHit& out) const;
    // Where the wheel centre is, given the suspension.
    void GetWorldPose(Vec3& position, Quat& rotation) const;
    RigidBody* attachedRigidbody() const { return body; }
    // A rail guide holds the wheel sideways through its flange; the tyre's side friction is off then.
    void SetGuided(bool value) { guidedByRail = value; }
    bool guided() const { return guidedByRail; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    void PreStep(PhysicsWorld& physics, float dt);
    void PostStep(float dt);

    PhysicsWorld* world = nullptr;
    RigidBody* body = nullptr;
    bool needsHome = false;
    std::uint64_t seenVersion = 0;
    PhysicsWorld::RayCache nearby;
    Vec3 relPosition{0};  // wheel top relative to the body's object, unscaled
    Quat relRotation{1, 0, 0, 0};

    bool grounded = false;
    bool hadContact = false;
    float compression = 0;
    WheelHit hit;
    Vec3 appArm{0};  // application point relative to the centre of mass
    float spin = 0;  // rad/s
    int slip = 0;    // +1 spinning forward, -1 backward, 2 locked by the brake
    float slipTorque = 0;
    bool guidedByRail = false;
};

}  // namespace engine
