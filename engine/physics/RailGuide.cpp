#include "engine/physics/RailGuide.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/GuideRowConstraint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelContact.h"

namespace engine {

namespace {
// Lateral loads below this share of a bogie's weight cannot lift a flange; it keeps spawn drops
// and standing vehicles from counting as a climb.
constexpr float NEGLIGIBLE_LATERAL_SHARE = 0.05f;
// Wheels this close to the bogie centre line count on both sides.
constexpr float CENTRE_WHEEL = 0.05f;

template <class... Args>
std::string Format(const char* fmt, Args... args) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, fmt, args...);
    return buffer;
}
}  // namespace

RailGuide::RailGuide() = default;

RailGuide::RailGuide(const RailGuide& o)
    : Behaviour(o),
      path(o.path),
      bogiePoints(o.bogiePoints),
      gauge(o.gauge),
      flangeAngle(o.flangeAngle),
      flangeFriction(o.flangeFriction),
      flangeClimbTime(o.flangeClimbTime),
      correction(o.correction) {}

RailGuide::~RailGuide() {
    if (world) world->RemoveGuide(*this);
}

void RailGuide::OnEnable() {
    World::Current().Get<PhysicsWorld>().AddGuide(*this);
}

void RailGuide::OnDisable() {
    if (world) world->RemoveGuide(*this);
}

float RailGuide::NadalLimit() const {
    const float t = std::tan(flangeAngle * Math::Deg2Rad);
    return (t - flangeFriction) / (1.0f + flangeFriction * t);
}

float RailGuide::LateralForce(std::size_t i) const {
    return i < forces.size() ? forces[i] : 0.0f;
}

float RailGuide::LateralOffset(std::size_t i) const {
    return i < rows.size() ? rows[i]->lateralOffset() : 0.0f;
}

float RailGuide::DistanceAlong(std::size_t i) const {
    return i < hints.size() ? hints[i] : 0.0f;
}

const GuidePath* RailGuide::ActivePath() const {
    if (path) return path.get();
    return world && world->defaultGuidePath() ? world->defaultGuidePath().get() : nullptr;
}

void RailGuide::Release(const std::string& why) {
    if (released) return;
    released = true;
    reason = why;
    DropRows();
    Log::Info("[RailGuide] '" + gameObject().name + "' left the rails: " + why);
}

void RailGuide::Rerail() {
    released = false;
    reason.clear();
    std::fill(climbTimers.begin(), climbTimers.end(), 0.0f);
}

void RailGuide::DropRows() {
    for (auto& r : rows)
        if (world) world->dynamics().removeConstraint(r.get());
    rows.clear();
    builtFor = nullptr;
    if (body)
        for (WheelContact* w : body->wheels) w->SetGuided(false);
}

void RailGuide::PreStep(PhysicsWorld& physics, float dt) {
    if (released) return;
    RigidBody* b = GetComponent<RigidBody>();
    const GuidePath* p = ActivePath();
    if (!b || !b->isInWorld() || b->isKinematic() || !p || bogiePoints.empty()) {
        DropRows();
        body = b && b->isInWorld() ? b : nullptr;
        return;
    }
    if (body != b || builtFor != b->simulated.get() || rows.size() != bogiePoints.size()) {
        DropRows();
        body = b;
        builtFor = b->simulated.get();
        for (Vec3 point : bogiePoints) {
            auto row =
                std::make_unique<GuideRowConstraint>(*b->simulated, *p, bt::ToBt(point - b->centerOfMass()));
            physics.dynamics().addConstraint(row.get(), false);
            rows.push_back(std::move(row));
        }
        hints.assign(rows.size(), -1.0f);
        forces.assign(rows.size(), 0.0f);
        climbTimers.assign(rows.size(), 0.0f);
    }
    for (WheelContact* w : b->wheels) w->SetGuided(true);
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i]->Prepare(*p, correction, hints[i]);
}

void RailGuide::PostStep(float dt) {
    if (released || rows.empty() || !body || !body->isInWorld()) return;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        forces[i] = rows[i]->getAppliedImpulse() / dt;
        hints[i] = rows[i]->frame().distance;
    }

    // Overturning: past the tipping angle gravity no longer brings the body back onto its wheels.
    const GuideFrame& f = rows.front()->frame();
    const Vec3 bodyUp = body->rotation() * Math::Up();
    roll = std::atan2(glm::dot(bodyUp, f.lateral), glm::dot(bodyUp, f.up)) * Math::Rad2Deg;
    const float height = std::max(glm::dot(body->worldCenterOfMass() - f.point, f.up), 0.01f);
    tipping = std::atan2(0.5f * gauge, height) * Math::Rad2Deg;
    if (std::fabs(roll) > tipping) {
        Release(Format("overturned (rolled %.1f degrees, tipping angle %.1f)", static_cast<double>(roll),
                       static_cast<double>(tipping)));
        return;
    }

    // Flange climb (Nadal): lateral load against the vertical load of the wheels on the flange side.
    const float limit = NadalLimit();
    const float floor = NEGLIGIBLE_LATERAL_SHARE * body->mass() * 9.81f / static_cast<float>(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const float lateral = forces[i];
        if (std::fabs(lateral) < floor) {
            climbTimers[i] = 0;
            continue;
        }
        const GuideFrame& fi = rows[i]->frame();
        const Vec3 point = bt::ToVec(rows[i]->WorldPoint());
        float vertical = 0;
        for (WheelContact* w : body->wheels) {
            WheelHit h;
            if (!w->GetGroundHit(h)) continue;
            std::size_t nearest = 0;
            float best = 1e30f;
            for (std::size_t j = 0; j < rows.size(); ++j) {
                float d = std::fabs(glm::dot(h.point - bt::ToVec(rows[j]->WorldPoint()), fi.tangent));
                if (d < best) best = d, nearest = j;
            }
            if (nearest != i) continue;
            // The rail pushes the flange towards the track centre: the flange side is opposite the force.
            const float offset = glm::dot(h.point - point, fi.lateral);
            if (std::fabs(offset) < CENTRE_WHEEL || offset * lateral < 0) vertical += w->load();
        }
        if (std::fabs(lateral) > limit * vertical)
            climbTimers[i] += dt;
        else
            climbTimers[i] = 0;
        if (climbTimers[i] >= flangeClimbTime) {
            if (vertical > 0)
                Release(Format("flange climb (lateral/vertical load %.2f over the limit %.2f)",
                               static_cast<double>(std::fabs(lateral) / vertical),
                               static_cast<double>(limit)));
            else
                Release(Format("flange climb (%.1f kN sideways on unloaded flange-side wheels)",
                               std::fabs(lateral) / 1000.0));
            return;
        }
    }
}

}  // namespace engine
