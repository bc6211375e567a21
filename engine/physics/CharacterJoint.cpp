#include "engine/physics/CharacterJoint.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// The linear limits hold the anchors together firmly but not stiffly enough to fight the guides.
constexpr float LINEAR_STOP_ERP = 0.5f;
// Bullet's middle rotation axis must stay clear of ±90 degrees.
constexpr float MAX_SWING1 = 85.0f;

struct Range {
    float lower, upper;
};

// Lower above upper leaves an axis free in Bullet.
Range Limit(float lo, float hi) {
    if (lo > hi) std::swap(lo, hi);
    if (lo <= -180.0f && hi >= 180.0f) return {1, -1};
    return {lo * Math::Deg2Rad, hi * Math::Deg2Rad};
}

Range Symmetric(float limit, float cap) {
    limit = std::fabs(limit);
    if (limit >= 180.0f) return {1, -1};
    limit = std::min(limit, cap);
    return {-limit * Math::Deg2Rad, limit * Math::Deg2Rad};
}

}  // namespace

CharacterJoint::CharacterJoint() = default;

CharacterJoint::CharacterJoint(const CharacterJoint& o)
    : Component(o),
      connectedBody(o.connectedBody),
      anchor(o.anchor),
      axis(o.axis),
      swingAxis(o.swingAxis),
      autoConfigureConnectedAnchor(o.autoConfigureConnectedAnchor),
      connectedAnchor(o.connectedAnchor),
      lowTwistLimit(o.lowTwistLimit),
      highTwistLimit(o.highTwistLimit),
      swing1Limit(o.swing1Limit),
      swing2Limit(o.swing2Limit),
      lateralPlay(o.lateralPlay),
      breakForce(o.breakForce),
      breakTorque(o.breakTorque),
      enableCollision(o.enableCollision) {}

CharacterJoint::~CharacterJoint() {
    if (world) world->RemoveJoint(*this);
}

void CharacterJoint::OnEnable() {
    World::Current().Get<PhysicsWorld>().AddJoint(*this);
}

void CharacterJoint::OnDisable() {
    if (world) world->RemoveJoint(*this);
}

void CharacterJoint::Apply() {
    broken = false;
    wantsRebuild = true;
    if (world) Build(*world);
}

bool CharacterJoint::NeedsBuild() const {
    if (broken) return false;
    if (wantsRebuild) return true;
    const RigidBody* b = connectedBody.get();
    return builtB != (b && b->isInWorld() ? static_cast<const void*>(b->simulated.get()) : nullptr);
}

void CharacterJoint::Drop() {
    if (constraint && world) world->dynamics().removeConstraint(constraint.get());
    constraint.reset();
    feedback.reset();
    builtA = builtB = nullptr;
    wantsRebuild = true;
}

void CharacterJoint::Build(PhysicsWorld& physics) {
    Drop();
    RigidBody* a = GetComponent<RigidBody>();
    RigidBody* b = connectedBody.get();
    if (!a || !a->isInWorld() || !b || !b->isInWorld()) return;  // waits for both bodies
    if (a == b) {
        Log::Error("CharacterJoint on '" + gameObject().name + "' is connected to its own body");
        wantsRebuild = false;
        broken = true;
        return;
    }
    btRigidBody& bodyA = *a->simulated;
    btRigidBody& bodyB = *b->simulated;

    Vec3 x = glm::length(axis) > 1e-6f ? glm::normalize(axis) : Math::Right();
    Vec3 y = swingAxis - x * glm::dot(swingAxis, x);
    if (glm::length(y) < 1e-6f)
        y = std::fabs(x.y) < 0.9f ? glm::cross(Math::Up(), x) : glm::cross(x, Math::Forward());
    y = glm::normalize(y);
    const Vec3 z = glm::cross(x, y);
    const btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);

    const Vec3 scaleA = transform().lossyScale();
    const btTransform frameA(basis, bt::ToBt(anchor * scaleA - a->centerOfMass()));
    const btTransform worldFrame = bodyA.getWorldTransform() * frameA;
    btTransform frameB;
    const Vec3 scaleB = b->transform().lossyScale();
    if (autoConfigureConnectedAnchor) {
        frameB = bodyB.getWorldTransform().inverse() * worldFrame;
        const Vec3 local = bt::ToVec(frameB.getOrigin()) + b->centerOfMass();
        connectedAnchor =
            Vec3(scaleB.x != 0 ? local.x / scaleB.x : local.x, scaleB.y != 0 ? local.y / scaleB.y : local.y,
                 scaleB.z != 0 ? local.z / scaleB.z : local.z);
    } else {
        const btMatrix3x3 rotation = bodyB.getWorldTransform().getBasis().transpose() * worldFrame.getBasis();
        frameB = btTransform(rotation, bt::ToBt(connectedAnchor * scaleB - b->centerOfMass()));
    }

    constraint = std::make_unique<btGeneric6DofSpring2Constraint>(bodyA, bodyB, frameA, frameB, RO_XYZ);
    const float play = std::max(lateralPlay, 0.0f);
    constraint->setLinearLowerLimit(btVector3(0, 0, -play));
    constraint->setLinearUpperLimit(btVector3(0, 0, play));
    const Range twist = Limit(lowTwistLimit, highTwistLimit);
    const Range swing1 = Symmetric(swing1Limit, MAX_SWING1);
    const Range swing2 = Symmetric(swing2Limit, 180.0f);
    constraint->setAngularLowerLimit(btVector3(twist.lower, swing1.lower, swing2.lower));
    constraint->setAngularUpperLimit(btVector3(twist.upper, swing1.upper, swing2.upper));
    for (int i = 0; i < 3; ++i) constraint->setParam(BT_CONSTRAINT_STOP_ERP, LINEAR_STOP_ERP, i);
    feedback = std::make_unique<btJointFeedback>();
    constraint->setJointFeedback(feedback.get());
    physics.dynamics().addConstraint(constraint.get(), !enableCollision);
    builtA = &bodyA;
    builtB = &bodyB;
    wantsRebuild = false;
}

bool CharacterJoint::PostStep(float dt) {
    if (!constraint || !feedback) return true;
    const btVector3 force = feedback->m_appliedForceBodyA;
    lastForce = force.length();
    const btRigidBody& bodyA = constraint->getRigidBodyA();
    const btVector3 anchorWorld = (bodyA.getWorldTransform() * constraint->getFrameOffsetA()).getOrigin();
    // The torque the joint itself carries, without the moment of its force about A's centre.
    const btVector3 torque =
        feedback->m_appliedTorqueBodyA - (anchorWorld - bodyA.getWorldTransform().getOrigin()).cross(force);
    const bool overForce = lastForce > breakForce;
    const bool overTorque = torque.length() > breakTorque;
    if (!overForce && !overTorque) return true;
    char detail[96];
    std::snprintf(detail, sizeof detail,
                  overForce ? "force %.0f N over %.0f N" : "torque %.0f N m over %.0f N m",
                  overForce ? lastForce : torque.length(), overForce ? breakForce : breakTorque);
    Log::Info("[CharacterJoint] '" + gameObject().name + "' broke: " + detail);
    Drop();
    wantsRebuild = false;
    broken = true;
    return false;
}

}  // namespace engine
