#include "engine/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WheelRowConstraint.h"

namespace engine {

RigidBody::RigidBody() = default;

RigidBody::RigidBody(const RigidBody& o)
    : Component(o),
      bodyMass(o.bodyMass),
      linearDrag(o.linearDrag),
      rotationalDrag(o.rotationalDrag),
      gravity(o.gravity),
      kinematic(o.kinematic),
      detection(o.detection),
      interpolationMode(o.interpolationMode),
      localCenterOfMass(o.localCenterOfMass),
      inertiaOverride(o.inertiaOverride),
      storedVelocity(o.velocity()),
      storedAngularVelocity(o.angularVelocity()) {}

RigidBody::~RigidBody() {
    if (world) world->RemoveBody(*this, false);
}

void RigidBody::SetMass(float value) {
    if (!(value > 0) || !std::isfinite(value)) {
        Log::Error("RigidBody on '" + gameObject().name + "': mass must be a positive number");
        return;
    }
    bodyMass = value;
    if (world) world->RefreshMass(*this);
}

void RigidBody::SetDrag(float value) {
    linearDrag = std::max(0.0f, value);
    dampingStep = -1;
}

void RigidBody::SetAngularDrag(float value) {
    rotationalDrag = std::max(0.0f, value);
    dampingStep = -1;
}

void RigidBody::SetUseGravity(bool value) {
    gravity = value;
    if (world) world->RefreshKind(*this);
}

void RigidBody::SetKinematic(bool value) {
    if (kinematic == value) return;
    kinematic = value;
    if (world) world->RefreshKind(*this);
}

void RigidBody::SetCollisionDetectionMode(CollisionDetectionMode value) {
    detection = value;
    if (world) world->RefreshMass(*this);
}

void RigidBody::SetCenterOfMass(Vec3 local) {
    if (world) {
        world->MoveCenterOfMass(*this, local);
    } else {
        localCenterOfMass = local;
    }
}

void RigidBody::SetInertiaTensor(Vec3 value) {
    inertiaOverride = glm::max(value, Vec3(0));
    if (world) world->RefreshMass(*this);
}

Vec3 RigidBody::velocity() const {
    return simulated ? bt::ToVec(simulated->getLinearVelocity()) : storedVelocity;
}

void RigidBody::SetVelocity(Vec3 value) {
    storedVelocity = value;
    if (simulated && !kinematic) simulated->setLinearVelocity(bt::ToBt(value));
}

Vec3 RigidBody::angularVelocity() const {
    return simulated ? bt::ToVec(simulated->getAngularVelocity()) : storedAngularVelocity;
}

void RigidBody::SetAngularVelocity(Vec3 value) {
    storedAngularVelocity = value;
    if (simulated && !kinematic) simulated->setAngularVelocity(bt::ToBt(value));
}

Vec3 RigidBody::GetPointVelocity(Vec3 worldPoint) const {
    if (!simulated) return storedVelocity;
    return bt::ToVec(simulated->getVelocityInLocalPoint(bt::ToBt(worldPoint) -
                                                        simulated->getWorldTransform().getOrigin()));
}

Vec3 RigidBody::position() const {
    if (!simulated) return transform().position();
    const btTransform& t = simulated->getWorldTransform();
    return bt::ToVec(t.getOrigin() - t.getBasis() * bt::ToBt(localCenterOfMass));
}

Quat RigidBody::rotation() const {
    return simulated ? bt::ToQuat(simulated->getWorldTransform().getRotation()) : transform().rotation();
}

Vec3 RigidBody::worldCenterOfMass() const {
    if (!simulated) return transform().position() + transform().rotation() * localCenterOfMass;
    return bt::ToVec(simulated->getWorldTransform().getOrigin());
}

void RigidBody::AddForce(Vec3 force, ForceMode mode) {
    if (!simulated || kinematic) return;
    btVector3 f = bt::ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            simulated->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            simulated->applyCentralForce(f * bodyMass);
            break;
        case ForceMode::Impulse:
            simulated->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            simulated->applyCentralImpulse(f * bodyMass);
            break;
    }
}

void RigidBody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    if (!simulated || kinematic) return;
    btVector3 f = bt::ToBt(force);
    btVector3 rel = bt::ToBt(worldPoint) - simulated->getWorldTransform().getOrigin();
    switch (mode) {
        case ForceMode::Force:
            simulated->applyForce(f, rel);
            break;
        case ForceMode::Acceleration:
            simulated->applyForce(f * bodyMass, rel);
            break;
        case ForceMode::Impulse:
            simulated->applyImpulse(f, rel);
            break;
        case ForceMode::VelocityChange:
            simulated->applyImpulse(f * bodyMass, rel);
            break;
    }
}

void RigidBody::AddTorque(Vec3 torque, ForceMode mode) {
    if (!simulated || kinematic) return;
    btVector3 t = bt::ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            simulated->applyTorque(t);
            break;
        case ForceMode::Impulse:
            simulated->applyTorqueImpulse(t);
            break;
        case ForceMode::Acceleration: {
            // An angular acceleration whatever the inertia: scale by the inertia about each axis.
            const btVector3 inv = simulated->getInvInertiaDiagLocal();
            const btVector3 diag(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0,
                                 inv.z() > 0 ? 1 / inv.z() : 0);
            const btMatrix3x3& r = simulated->getWorldTransform().getBasis();
            simulated->applyTorque(r * (diag * (r.transpose() * t)));
            break;
        }
        case ForceMode::VelocityChange:
            simulated->setAngularVelocity(simulated->getAngularVelocity() + t);
            break;
    }
}

void RigidBody::OnEnable() {
    World::Current().Get<PhysicsWorld>().AddBody(*this);
}

void RigidBody::OnDisable() {
    if (world) world->RemoveBody(*this);
}

}  // namespace engine
