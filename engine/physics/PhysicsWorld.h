// The physics of one World, on Bullet: created on first use (World::Current().Get<PhysicsWorld>()).
// The physics components register with it; game code reaches it through Physics.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/ContactRecorder.h"
#include "engine/physics/ContactReporter.h"
#include "engine/physics/GuidePath.h"
#include "engine/physics/RaycastHit.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;

namespace engine {

class CharacterJoint;
class Collider;
class GameObject;
class RailGuide;
class RigidBody;
class Transform;
class WheelContact;

// Each fixed step it brings bodies and colliders moved by code into the simulation, runs the wheel
// contacts, guides and joints, steps Bullet once, writes the poses back into the Transforms and
// delivers trigger and collision reports.
class PhysicsWorld final : public Subsystem {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void BeginFrame() override;
    void FixedStep(float dt) override;
    // Colliders under root end their pairs with exit reports while their receivers still listen.
    void ObjectsLeaving(GameObject& root) override;
    // Before other subsystems, so they see this step's poses.
    int Order() const override { return -100; }

    Vec3 gravity() const { return gravityVector; }
    void SetGravity(Vec3 value);
    const CollisionMatrix& collisionMatrix() const { return matrix; }
    void SetLayerCollision(int a, int b, bool collides);
    int solverIterations() const;
    void SetSolverIterations(int value);

    // The closest hit along the ray within maxDistance; ignore leaves one body's colliders out.
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask, bool hitTriggers,
                 RaycastHit* hit, const RigidBody* ignore = nullptr);

    // Static geometry around a ray cast again and again from nearly the same place (a wheel's):
    // it spares the search of the whole world each step. Kept by the caller.
    struct RayCache {
        std::vector<btCollisionObject*> objects;
        Vec3 lo{0}, hi{-1};
        std::uint64_t generation = 0;
        std::uint32_t mask = 0;
    };
    // Like Raycast (no triggers), through the cache whenever only static geometry can be hit.
    bool CachedRaycast(RayCache& cache, Vec3 origin, Vec3 direction, float maxDistance,
                       std::uint32_t layerMask, RaycastHit* hit, const RigidBody* ignore);
    // Applies Transform changes made by code now rather than at the next step.
    void SyncTransforms();

    // The path rail guides follow when they have none of their own.
    void SetDefaultGuidePath(std::shared_ptr<const GuidePath> path) { guidePath = std::move(path); }
    const std::shared_ptr<const GuidePath>& defaultGuidePath() const { return guidePath; }

    std::int64_t stepCount() const { return steps; }
    std::size_t bodyCount() const { return bodies.size(); }
    std::size_t colliderCount() const { return colliders.size(); }
    std::size_t touchingPairs() const { return reporter.touchingCount(); }

    // Called by the physics components.
    btDiscreteDynamicsWorld& dynamics();
    void AddBody(RigidBody& body);
    // reportExits is false only from destructors, when nobody should hear from a half-gone object.
    void RemoveBody(RigidBody& body, bool reportExits = true);
    void RefreshMass(RigidBody& body);
    void RefreshKind(RigidBody& body);
    void MoveCenterOfMass(RigidBody& body, Vec3 local);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider, bool reportExits = true);
    void ColliderChanged(Collider& collider);
    void AddWheel(WheelContact& wheel);
    void RemoveWheel(WheelContact& wheel);
    void AddJoint(CharacterJoint& joint);
    void RemoveJoint(CharacterJoint& joint);
    void AddGuide(RailGuide& guide);
    void RemoveGuide(RailGuide& guide);
    // The registered body a component under this transform moves with (nearest up the hierarchy).
    RigidBody* BodyAbove(const Transform& t) const;

  private:
    struct Bullet;

    void ResolveColliders();
    void Home(Collider& c);
    void Unhome(Collider& c);
    void PlaceStatic(Collider& c);
    void RebuildBodyShape(RigidBody& body);
    void UpdateFilters(btCollisionObject& object, std::uint32_t group, std::uint32_t mask);
    void SyncBodies(float dt);
    void SyncWheels();
    void PrepareWheelRows();
    void DropWheelRows(RigidBody& body);
    void FollowTriggers();
    void WriteBack();
    void RecordVersions(RigidBody& body);
    void Interpolate();
    bool LastStepOfFrame() const;
    std::uint32_t MovingLayers();

    std::unique_ptr<Bullet> bullet;
    CollisionMatrix matrix;
    ContactRecorder recorder;
    ContactReporter reporter;
    Vec3 gravityVector{0, -9.81f, 0};
    std::shared_ptr<const GuidePath> guidePath;

    std::vector<RigidBody*> bodies;
    std::vector<Collider*> colliders;
    std::vector<WheelContact*> wheels;
    std::vector<CharacterJoint*> joints;
    std::vector<RailGuide*> guides;
    std::uint32_t nextSequence = 0;
    bool collidersPending = false;
    bool stepping = false;
    // Changes whenever static geometry is added, removed or moved.
    std::uint64_t staticGeneration = 1;
    std::uint32_t movingLayers = 0;
    bool movingLayersDirty = true;
    std::int64_t steps = 0;
};

}  // namespace engine
