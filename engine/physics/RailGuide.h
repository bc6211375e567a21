// Holds a rail vehicle's bogies on its track and lets go when no rail could hold it. Content puts it
// next to each vehicle's RigidBody; the physics world drives it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/physics/GuidePath.h"

namespace engine {

class GuideRowConstraint;
class PhysicsWorld;
class RigidBody;

// One sideways solver row per bogie point, free along the track (the wheel contacts carry it
// vertically). It lets go when the body rolled past its tipping angle (atan((gauge/2)/h), h = height
// of the centre of mass above the rail), or a flange climbs (lateral over vertical load of the
// flange-side wheels beyond the Nadal limit for flangeClimbTime). From then on the vehicle is a free
// body that topples or runs off by itself.
class RailGuide final : public Behaviour {
    RINGLINE_COMPONENT(RailGuide)
  public:
    // The track to follow; when empty, the physics world's default path (set by the line).
    std::shared_ptr<const GuidePath> path;
    // In the body object's local frame, at rail height under each bogie centre.
    std::vector<Vec3> bogiePoints;
    float gauge = 1.435f;
    float flangeAngle = 70.0f;    // degrees
    float flangeFriction = 0.3f;  // in the Nadal formula
    float flangeClimbTime = 0.05f;
    // Share of the sideways offset removed per step.
    float correction = 0.5f;

    RailGuide();
    RailGuide(const RailGuide& o);
    ~RailGuide() override;

    bool isGuided() const { return !released; }
    const std::string& releaseReason() const { return reason; }
    // Lets the vehicle go as if the rails had (reason is logged).
    void Release(const std::string& why);
    // Puts it back on the rails, e.g. after code placed it on the track again.
    void Rerail();

    // Readings of the last step, per bogie.
    std::size_t bogieCount() const { return rows.size(); }
    float LateralForce(std::size_t bogie) const;   // N, along the track's lateral axis
    float LateralOffset(std::size_t bogie) const;  // m
    float DistanceAlong(std::size_t bogie) const;  // m along the path
    // Roll of the body against the track and the angle past which it tips, degrees.
    float rollAngle() const { return roll; }
    float tippingAngle() const { return tipping; }
    // Nadal limit of lateral over vertical wheel load.
    float NadalLimit() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    void PreStep(PhysicsWorld& physics, float dt);
    void PostStep(float dt);
    void DropRows();
    const GuidePath* ActivePath() const;

    PhysicsWorld* world = nullptr;
    RigidBody* body = nullptr;
    const void* builtFor = nullptr;  // the Bullet body the rows were made for
    std::vector<std::unique_ptr<GuideRowConstraint>> rows;
    std::vector<float> hints;
    std::vector<float> forces;
    std::vector<float> climbTimers;
    bool released = false;
    std::string reason;
    float roll = 0;
    float tipping = 90;
};

}  // namespace engine
