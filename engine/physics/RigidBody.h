// A simulated body that the colliders of its object and children move with. Game code reads its
// velocity and pushes it with forces; the physics world steps it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btCompoundShape;
class btRigidBody;

namespace engine {

class Collider;
class PhysicsWorld;
class WheelContact;
class WheelRowConstraint;

enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };
enum class RigidbodyInterpolation { None, Interpolate };
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// After each step its pose is written back into the Transform; moving the Transform in code
// teleports it.
class RigidBody final : public Component {
    RINGLINE_COMPONENT(RigidBody)
  public:
    RigidBody();
    // Settings and the velocity carry over to a clone; the simulation state does not.
    RigidBody(const RigidBody& o);
    ~RigidBody() override;

    float mass() const { return bodyMass; }
    void SetMass(float value);
    // Linear and angular drag per second, as fractions of the velocity.
    float drag() const { return linearDrag; }
    void SetDrag(float value);
    float angularDrag() const { return rotationalDrag; }
    void SetAngularDrag(float value);
    bool useGravity() const { return gravity; }
    void SetUseGravity(bool value);
    bool isKinematic() const { return kinematic; }
    void SetKinematic(bool value);
    CollisionDetectionMode collisionDetectionMode() const { return detection; }
    void SetCollisionDetectionMode(CollisionDetectionMode value);
    // Interpolate: between steps the Transform shows the pose blended from the last two steps.
    RigidbodyInterpolation interpolation() const { return interpolationMode; }
    void SetInterpolation(RigidbodyInterpolation value) { interpolationMode = value; }
    // In the object's local frame (unscaled). The object's origin until set.
    Vec3 centerOfMass() const { return localCenterOfMass; }
    void SetCenterOfMass(Vec3 local);
    // Diagonal of the inertia tensor; zero means: estimated from the colliders.
    Vec3 inertiaTensor() const { return inertiaOverride; }
    void SetInertiaTensor(Vec3 value);

    Vec3 velocity() const;
    void SetVelocity(Vec3 value);
    // Radians per second.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 value);
    Vec3 GetPointVelocity(Vec3 worldPoint) const;
    // The simulated placement of the object (the Transform may show an interpolated one).
    Vec3 position() const;
    Quat rotation() const;
    Vec3 worldCenterOfMass() const;

    // Acted on in the next physics step.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    bool isInWorld() const { return simulated != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class CharacterJoint;
    friend class PhysicsWorld;
    friend class RailGuide;
    friend class WheelContact;

    float bodyMass = 1.0f;
    float linearDrag = 0.0f;
    float rotationalDrag = 0.05f;
    bool gravity = true;
    bool kinematic = false;
    CollisionDetectionMode detection = CollisionDetectionMode::Discrete;
    RigidbodyInterpolation interpolationMode = RigidbodyInterpolation::None;
    Vec3 localCenterOfMass{0};
    Vec3 inertiaOverride{0};
    Vec3 storedVelocity{0};
    Vec3 storedAngularVelocity{0};

    // Kept by the physics world while the body is in it.
    PhysicsWorld* world = nullptr;
    std::unique_ptr<btRigidBody> simulated;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<Collider*> colliders;  // in the order they joined
    std::vector<WheelContact*> wheels;
    std::unique_ptr<WheelRowConstraint> wheelRows;  // while it has wheels and is not kinematic
    bool shapeDirty = true;
    std::uint64_t seenVersion = 0;
    float dampingStep = -1;  // the step the Bullet damping was worked out for
    Vec3 previousPosition{0}, currentPosition{0};
    Quat previousRotation{1, 0, 0, 0}, currentRotation{1, 0, 0, 0};
    // The pose last written into the Transform, and whether the body has stayed within a hair of it since:
    // a resting body leaves its Transform alone, so what is drawn from it counts as still.
    Vec3 shownPosition{0};
    Quat shownRotation{1, 0, 0, 0};
    bool resting = false;
};

}  // namespace engine
