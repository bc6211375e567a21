#include "engine/physics/WheelContact.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelRowConstraint.h"

namespace engine {

namespace {
// A spinning wheel's surface never runs away from the ground by more than this.
constexpr float MAX_SLIP_SPEED = 30.0f;
}  // namespace

WheelContact::WheelContact() = default;

WheelContact::WheelContact(const WheelContact& o)
    : Behaviour(o),
      radius(o.radius),
      suspensionDistance(o.suspensionDistance),
      spring(o.spring),
      damper(o.damper),
      forceAppPointDistance(o.forceAppPointDistance),
      mass(o.mass),
      motorTorque(o.motorTorque),
      brakeTorque(o.brakeTorque),
      forwardFriction(o.forwardFriction),
      sidewaysFriction(o.sidewaysFriction),
      rollingResistance(o.rollingResistance),
      center(o.center),
      groundMask(o.groundMask) {}

WheelContact::~WheelContact() {
    if (world) world->RemoveWheel(*this);
}

void WheelContact::OnEnable() {
    World::Current().Get<PhysicsWorld>().AddWheel(*this);
}

void WheelContact::OnDisable() {
    if (world) world->RemoveWheel(*this);
    grounded = false;
    hadContact = false;
    spin = 0;
}

bool WheelContact::GetGroundHit(WheelHit& out) const {
    if (!grounded) return false;
    out = hit;
    return true;
}

void WheelContact::GetWorldPose(Vec3& position, Quat& rotation) const {
    Vec3 top;
    if (body) {
        rotation = body->rotation() * relRotation;
        top = body->position() + body->rotation() * relPosition;
    } else {
        rotation = transform().rotation();
        top = transform().TransformPoint(center);
    }
    const float drop = suspensionDistance - (grounded ? compression : 0.0f);
    position = top - (rotation * Math::Up()) * drop;
}

void WheelContact::PreStep(PhysicsWorld& physics, float dt) {
    grounded = false;
    if (!body || !body->wheelRows || !(radius > 0)) {
        hadContact = false;
        return;
    }
    btRigidBody& rb = *body->simulated;
    const Quat bodyRotation = body->rotation();
    const Quat q = bodyRotation * relRotation;
    const Vec3 top = body->position() + bodyRotation * relPosition;
    const Vec3 up = q * Math::Up();
    const float reach = std::max(suspensionDistance, 0.0f) + radius;
    RaycastHit ground;
    if (!physics.CachedRaycast(nearby, top, -up, reach, groundMask, &ground, body)) {
        hadContact = false;
        compression = 0;
        return;
    }

    const float c = std::clamp(reach - ground.distance, 0.0f, std::max(suspensionDistance, 0.0f));
    // How fast the wheel top closes in on the ground, from the body's speed now (a difference of
    // compressions would lag a step; the speed along a tilted axis would count forward motion).
    const Vec3 n = ground.normal;
    const float closing = -glm::dot(body->GetPointVelocity(top), n) / std::max(glm::dot(up, n), 0.1f);
    const float rate = c < suspensionDistance ? closing : 0.0f;
    compression = c;
    hadContact = true;
    const float load = std::max(0.0f, spring * c + damper * rate);

    Vec3 along = q * Math::Forward();
    along -= n * glm::dot(along, n);
    if (glm::length(along) < 1e-4f) along = glm::cross(q * Math::Right(), n);
    along = glm::normalize(along);
    const Vec3 side = glm::normalize(glm::cross(n, along));
    const Vec3 app = ground.point + up * forceAppPointDistance;
    appArm = app - body->worldCenterOfMass();
    // Along the contact normal: along the body's axis a rolled body would get a sideways push.
    rb.applyForce(bt::ToBt(n * load), bt::ToBt(appArm));

    grounded = true;
    hit.point = ground.point;
    hit.normal = n;
    hit.forwardDir = along;
    hit.sidewaysDir = side;
    hit.force = load;
    hit.collider = ground.collider;

    // Impulse bounds for this step: the motor pushes, the brake and rolling resistance hold up to
    // their torque, and the grip caps both.
    const float grip = std::max(forwardFriction, 0.0f) * load * dt;
    const float holdTorque = std::max(brakeTorque, 0.0f) + std::max(rollingResistance, 0.0f) * load * radius;
    const float drive = motorTorque / radius * dt;
    const float hold = holdTorque / radius * dt;
    float lower = drive - hold, upper = drive + hold;
    if (lower > grip) {
        slip = 1;
        slipTorque = motorTorque - holdTorque - grip / dt * radius;
    } else if (upper < -grip) {
        slip = -1;
        slipTorque = motorTorque + holdTorque + grip / dt * radius;
    } else {
        slip = hold > grip + std::fabs(drive) ? 2 : 0;
        slipTorque = 0;
    }
    lower = std::clamp(lower, -grip, grip);
    upper = std::clamp(upper, -grip, grip);

    const float sideGrip = guidedByRail ? 0.0f : std::max(sidewaysFriction, 0.0f) * load * dt;
    if (sideGrip > 0) body->wheelRows->Add({bt::ToBt(side), bt::ToBt(appArm), -sideGrip, sideGrip});
    body->wheelRows->Add({bt::ToBt(along), bt::ToBt(appArm), lower, upper});
}

void WheelContact::PostStep(float dt) {
    if (!grounded || !body || !body->isInWorld()) {
        if (brakeTorque > 0) spin = 0;
        return;
    }
    const float ground = glm::dot(body->GetPointVelocity(hit.point), hit.forwardDir);
    const float rolling = ground / radius;
    if (slip == 0) {
        spin = rolling;
    } else if (slip == 2) {
        // The brake can hold more than the grip: a moving wheel skids locked.
        spin = std::fabs(ground) < 0.05f ? rolling : 0.0f;
    } else {
        const float inertia = std::max(0.5f * mass * radius * radius, 1e-3f);
        if ((spin - rolling) * static_cast<float>(slip) < 0) spin = rolling;
        spin += slipTorque / inertia * dt;
        const float limit = MAX_SLIP_SPEED / radius;
        spin = std::clamp(spin, rolling - limit, rolling + limit);
    }
    hit.forwardSlip = spin * radius - ground;
}

}  // namespace engine
