// Couples this object's RigidBody to another (vehicle couplings); content sets it up in templates,
// the derailment code destroys it to uncouple.
#pragma once

#include <limits>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/RigidBody.h"

class btGeneric6DofSpring2Constraint;
struct btJointFeedback;

namespace engine {

class PhysicsWorld;

// Anchored at `anchor`, twisting about `axis` and swinging about `swingAxis` within limits,
// optionally with sideways play across the axis and breaking above a force. Coupled bodies do not
// collide with each other. Disabling or destroying the joint uncouples them at once; without a
// connected body it does nothing.
class CharacterJoint final : public Component {
    RINGLINE_COMPONENT(CharacterJoint)
  public:
    Ref<RigidBody> connectedBody;
    Vec3 anchor{0};  // in this object's local frame
    Vec3 axis{1, 0, 0};
    Vec3 swingAxis{0, 1, 0};
    bool autoConfigureConnectedAnchor = true;
    Vec3 connectedAnchor{0};  // in the connected body's local frame
    // Degrees; a limit of 180 or more leaves that rotation free.
    float lowTwistLimit = -20.0f;
    float highTwistLimit = 70.0f;
    float swing1Limit = 40.0f;  // about swingAxis
    float swing2Limit = 40.0f;  // about the third axis
    // Free travel across the twist axis, perpendicular to swingAxis, in metres each way.
    float lateralPlay = 0.0f;
    float breakForce = std::numeric_limits<float>::infinity();
    float breakTorque = std::numeric_limits<float>::infinity();
    bool enableCollision = false;

    CharacterJoint();
    CharacterJoint(const CharacterJoint& o);
    ~CharacterJoint() override;

    bool isCoupled() const { return constraint != nullptr; }
    // Rebuilds the coupling with the current settings from the bodies' current placement.
    void Apply();
    // Constraint force of the last step, N.
    float currentForce() const { return lastForce; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    // False when the joint broke this step.
    bool PostStep(float dt);
    bool NeedsBuild() const;
    void Build(PhysicsWorld& physics);
    void Drop();

    PhysicsWorld* world = nullptr;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    std::unique_ptr<btJointFeedback> feedback;
    const void* builtA = nullptr;
    const void* builtB = nullptr;
    bool wantsRebuild = true;
    bool broken = false;
    float lastForce = 0;
};

}  // namespace engine
