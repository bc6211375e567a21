#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RailGuide.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelContact.h"
#include "engine/physics/WheelRowConstraint.h"

namespace engine {

namespace {

constexpr int BODY_OBJECT = 1;
constexpr int COLLIDER_OBJECT = 2;
// Longest ray Bullet is asked to cast for an "infinite" one.
constexpr float LONGEST_RAY = 1.0e5f;
// How far a body may drift from the pose its Transform shows before the Transform follows: half a millimetre,
// and a quaternion change of 2.5e-5 (5e-5 rad, a millimetre at 20 m). Nothing drawn moves by a pixel.
constexpr float REST_SLACK = 5.0e-4f;
constexpr float REST_SLACK_TURN = 2.5e-5f;

struct ObjectInfo {
    const RigidBody* body = nullptr;
    bool dynamic = false;
    bool moving = false;
    bool trigger = false;
};

ObjectInfo Describe(const btCollisionObject* o) {
    if (o->getUserIndex() == BODY_OBJECT) {
        auto* b = static_cast<const RigidBody*>(o->getUserPointer());
        return {b, !b->isKinematic(), true, false};
    }
    if (o->getUserIndex() == COLLIDER_OBJECT) {
        auto* c = static_cast<const Collider*>(o->getUserPointer());
        return {c->attachedRigidbody(), false, c->attachedRigidbody() != nullptr, c->isTrigger()};
    }
    return {};
}

// Pairs worth a narrow-phase test: layers allow it, not two parts of one body, and something
// moves (static geometry never reports against static geometry, as triggers need a body).
class PairFilter final : public btOverlapFilterCallback {
  public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        ObjectInfo a = Describe(static_cast<btCollisionObject*>(p0->m_clientObject));
        ObjectInfo b = Describe(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (a.body && a.body == b.body) return false;
        if (a.dynamic || b.dynamic) return true;
        return (a.trigger || b.trigger) && (a.moving || b.moving);
    }
};

// Bullet damps by (1 - d)^dt; a drag k removes k·dt of the speed per step: v' = v / (1 + k·dt).
float DampingFor(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

bool Near(Vec3 a, Vec3 b) {
    return glm::length(a - b) < 1e-6f;
}
bool Near(Quat a, Quat b) {
    return std::fabs(std::fabs(glm::dot(a, b)) - 1.0f) < 1e-9f;
}

// Closest hit that respects layers per collider (a body's children may sit on different layers).
class ClosestHit final : public btCollisionWorld::ClosestRayResultCallback {
  public:
    ClosestHit(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers,
               const btCollisionObject* ignored, const RigidBody* ignoredBody)
        : ClosestRayResultCallback(from, to),
          layerMask(mask),
          hitTriggers(triggers),
          ignore(ignored),
          ignoreBody(ignoredBody) {
        // The default sub-simplex cast loses millimetres against large boxes; wheels feel that.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != ignore && (proxy->m_collisionFilterGroup & layerMask) != 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = nullptr;
        const btCollisionObject* o = r.m_collisionObject;
        if (o->getUserIndex() == COLLIDER_OBJECT) {
            c = static_cast<Collider*>(o->getUserPointer());
        } else if (o->getUserIndex() == BODY_OBJECT) {
            auto* compound = static_cast<const btCompoundShape*>(o->getCollisionShape());
            if (part >= 0 && part < compound->getNumChildShapes())
                c = static_cast<Collider*>(compound->getChildShape(part)->getUserPointer());
            part = -1;
        }
        if (!c || !(CollisionMatrix::Bit(c->gameObject().layer) & layerMask)) return m_closestHitFraction;
        if (c->isTrigger() && !hitTriggers) return m_closestHitFraction;
        if (ignoreBody && c->attachedRigidbody() == ignoreBody) return m_closestHitFraction;
        collider = c;
        triangle = part;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }

    Collider* collider = nullptr;
    int triangle = -1;

  private:
    std::uint32_t layerMask;
    bool hitTriggers;
    const btCollisionObject* ignore;
    const RigidBody* ignoreBody;
};

template <class T>
void EraseOne(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

// Bullet's default pools hold 4096 contact manifolds and 4096 collision algorithms (about 4 MB, taken up
// front). A scene here has a few dozen touching pairs; a pool that runs out falls back to the heap.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace

struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration config{PoolSizes()};
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    PairFilter filter;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    // Shapes that left their collider but may still sit in a body's compound until it is rebuilt.
    std::vector<std::unique_ptr<btCollisionShape>> retired;
};

PhysicsWorld::PhysicsWorld() : bullet(std::make_unique<Bullet>()), recorder(matrix) {
    PhysicsMaterial::RegisterLoader();
    bullet->dispatcher = recorder.MakeDispatcher(&bullet->config);
    bullet->world = std::make_unique<btDiscreteDynamicsWorld>(bullet->dispatcher.get(), &bullet->broadphase,
                                                              &bullet->solver, &bullet->config);
    bullet->world->setGravity(bt::ToBt(gravityVector));
    bullet->world->getPairCache()->setOverlapFilterCallback(&bullet->filter);
    bullet->world->getSolverInfo().m_numIterations = 10;
    // Static geometry is updated by hand when code moves it.
    bullet->world->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Objects are normally gone by now; whatever is left lets go of Bullet before it goes.
    while (!joints.empty()) RemoveJoint(*joints.back());
    while (!guides.empty()) RemoveGuide(*guides.back());
    while (!wheels.empty()) RemoveWheel(*wheels.back());
    while (!colliders.empty()) RemoveCollider(*colliders.back(), false);
    while (!bodies.empty()) RemoveBody(*bodies.back(), false);
    bullet->world.reset();
    bullet->retired.clear();
}

btDiscreteDynamicsWorld& PhysicsWorld::dynamics() {
    return *bullet->world;
}

void PhysicsWorld::SetGravity(Vec3 value) {
    gravityVector = value;
    bullet->world->setGravity(bt::ToBt(value));
    for (RigidBody* b : bodies)
        if (!b->useGravity()) b->simulated->setGravity(btVector3(0, 0, 0));
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collides) {
    if (!CollisionMatrix::Valid(a) || !CollisionMatrix::Valid(b)) {
        Log::Error("Layer collision: layers run from 0 to 31, got " + std::to_string(a) + " and " +
                   std::to_string(b));
        return;
    }
    if (matrix.Collides(a, b) == collides) return;
    matrix.SetCollides(a, b, collides);
    ++staticGeneration;
    // Broad-phase filters were made from the old matrix.
    for (Collider* c : colliders) c->needsHome = true;
    collidersPending = true;
}

int PhysicsWorld::solverIterations() const {
    return bullet->world->getSolverInfo().m_numIterations;
}

void PhysicsWorld::SetSolverIterations(int value) {
    bullet->world->getSolverInfo().m_numIterations = std::max(1, value);
}

// ---------------------------------------------------------------------------------------------
// Bodies

RigidBody* PhysicsWorld::BodyAbove(const Transform& t) const {
    for (const Transform* x = &t; x; x = x->parent())
        for (RigidBody* b : x->gameObject().GetComponents<RigidBody>())
            if (b->world == this) return b;
    return nullptr;
}

void PhysicsWorld::AddBody(RigidBody& body) {
    if (body.world) return;
    body.world = this;
    bodies.push_back(&body);
    Transform& t = body.transform();
    const Vec3 p = t.position();
    const Quat q = t.rotation();
    body.compound = std::make_unique<btCompoundShape>(false);
    btRigidBody::btRigidBodyConstructionInfo info(body.mass(), nullptr, body.compound.get(),
                                                  btVector3(1, 1, 1));
    body.simulated = std::make_unique<btRigidBody>(info);
    btRigidBody& rb = *body.simulated;
    rb.setWorldTransform(bt::ToBt(p + q * body.localCenterOfMass, q));
    rb.setInterpolationWorldTransform(rb.getWorldTransform());
    rb.setUserIndex(BODY_OBJECT);
    rb.setUserPointer(&body);
    rb.setLinearVelocity(bt::ToBt(body.storedVelocity));
    rb.setAngularVelocity(bt::ToBt(body.storedAngularVelocity));
    body.previousPosition = body.currentPosition = p;
    body.previousRotation = body.currentRotation = q;
    body.seenVersion = t.version();
    body.dampingStep = -1;
    body.shapeDirty = true;
    bullet->world->addRigidBody(&rb, 0, 0);
    RefreshKind(body);
    // Colliders and wheels below now move with this body.
    for (Collider* c : body.gameObject().GetComponentsInChildren<Collider>(true))
        if (c->world == this) c->needsHome = true;
    for (WheelContact* w : body.gameObject().GetComponentsInChildren<WheelContact>(true))
        if (w->world == this) w->needsHome = true;
    collidersPending = true;
}

void PhysicsWorld::RemoveBody(RigidBody& body, bool reportExits) {
    if (body.world != this) return;
    if (reportExits) {
        // Its colliders stay as static geometry: their trigger pairs end while the body still owns them.
        Ref<RigidBody> alive(&body);
        std::vector<Ref<Collider>> own(body.colliders.begin(), body.colliders.end());
        for (auto& c : own)
            if (c && alive && c->home == &body) reporter.Leave(c->sequence, true);
        if (!alive || body.world != this) return;
    }
    // Constraints first: Bullet must not keep pointers to a body it no longer has.
    for (RailGuide* g : guides)
        if (g->body == &body) {
            g->DropRows();
            g->body = nullptr;
        }
    DropWheelRows(body);
    for (WheelContact* w : body.wheels) {
        w->body = nullptr;
        w->needsHome = true;
    }
    body.wheels.clear();
    for (CharacterJoint* j : joints)
        if (j->builtA == body.simulated.get() || j->builtB == body.simulated.get()) j->Drop();
    for (Collider* c : std::vector<Collider*>(body.colliders)) {
        Unhome(*c);
        c->needsHome = true;
    }
    collidersPending = true;
    body.storedVelocity = body.velocity();
    body.storedAngularVelocity = body.angularVelocity();
    bullet->world->removeRigidBody(body.simulated.get());
    body.simulated.reset();
    body.compound.reset();
    EraseOne(bodies, &body);
    body.world = nullptr;
    movingLayersDirty = true;
}

void PhysicsWorld::RefreshMass(RigidBody& body) {
    btRigidBody& rb = *body.simulated;
    const float m = body.isKinematic() ? 0.0f : body.mass();
    btVector3 inertia(0, 0, 0);
    if (!body.isKinematic()) {
        if (body.inertiaOverride != Vec3(0))
            inertia = bt::ToBt(body.inertiaOverride);
        else if (body.compound->getNumChildShapes() > 0)
            body.compound->calculateLocalInertia(m, inertia);
        else
            inertia = btVector3(1, 1, 1) * (m / 6.0f);
    }
    rb.setMassProps(m, inertia);
    rb.updateInertiaTensor();
    float radius = 0;
    if (body.detection != CollisionDetectionMode::Discrete && !body.isKinematic()) {
        radius = 1e9f;
        for (int i = 0; i < body.compound->getNumChildShapes(); ++i) {
            btVector3 lo, hi;
            body.compound->getChildShape(i)->getAabb(btTransform::getIdentity(), lo, hi);
            btVector3 half = 0.5f * (hi - lo);
            radius = std::min(radius, std::min({half.x(), half.y(), half.z()}));
        }
        if (radius > 1e8f) radius = 0;
    }
    // Sweeps start when a step moves the body further than its thinnest part.
    rb.setCcdMotionThreshold(radius);
    rb.setCcdSweptSphereRadius(0.5f * radius);
}

void PhysicsWorld::RefreshKind(RigidBody& body) {
    btRigidBody& rb = *body.simulated;
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (body.isKinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    int bodyFlags = rb.getFlags();
    rb.setFlags(body.useGravity() ? (bodyFlags & ~BT_DISABLE_WORLD_GRAVITY)
                                  : (bodyFlags | BT_DISABLE_WORLD_GRAVITY));
    RefreshMass(body);
    std::uint32_t group = 0, mask = 0;
    for (Collider* c : body.colliders)
        if (!c->isTrigger() && c->shape) {
            group |= CollisionMatrix::Bit(c->gameObject().layer);
            mask |= matrix.Mask(c->gameObject().layer);
        }
    movingLayersDirty = true;
    // Re-adding makes the broad phase look for pairs afresh with the new filters.
    bullet->world->removeRigidBody(&rb);
    bullet->world->addRigidBody(&rb, static_cast<int>(group), static_cast<int>(mask));
    rb.setGravity(body.useGravity() && !body.isKinematic() ? bt::ToBt(gravityVector) : btVector3(0, 0, 0));
    // A slowly rolling vehicle would fall asleep and stop; bodies here stay awake.
    rb.forceActivationState(DISABLE_DEACTIVATION);
}

void PhysicsWorld::MoveCenterOfMass(RigidBody& body, Vec3 local) {
    btRigidBody& rb = *body.simulated;
    const Vec3 p = body.position();
    const Quat q = body.rotation();
    const btVector3 oldOrigin = rb.getWorldTransform().getOrigin();
    body.localCenterOfMass = local;
    const btVector3 newOrigin = bt::ToBt(p + q * local);
    rb.setLinearVelocity(rb.getVelocityInLocalPoint(newOrigin - oldOrigin));
    rb.setWorldTransform(btTransform(rb.getWorldTransform().getRotation(), newOrigin));
    rb.setInterpolationWorldTransform(rb.getWorldTransform());
    RebuildBodyShape(body);
}

void PhysicsWorld::RebuildBodyShape(RigidBody& body) {
    // Out of the world first, so no cached pair still refers to the old shape.
    bullet->world->removeRigidBody(body.simulated.get());
    auto fresh = std::make_unique<btCompoundShape>(false, static_cast<int>(body.colliders.size()));
    for (Collider* c : body.colliders) {
        if (c->isTrigger() || !c->shape) continue;
        btTransform child(bt::ToBt(c->relRotation), bt::ToBt(c->relPosition - body.localCenterOfMass));
        fresh->addChildShape(child, c->shape.get());
    }
    body.simulated->setCollisionShape(fresh.get());
    body.compound = std::move(fresh);
    body.shapeDirty = false;
    RefreshKind(body);
}

// ---------------------------------------------------------------------------------------------
// Colliders

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.world) return;
    c.world = this;
    if (c.sequence == 0) c.sequence = ++nextSequence;
    colliders.push_back(&c);
    c.needsHome = true;
    c.shapeDirty = true;
    collidersPending = true;
}

void PhysicsWorld::RemoveCollider(Collider& c, bool reportExits) {
    if (c.world != this) return;
    if (reportExits) {
        // Exits first, while the collider still stands where it was and knows its body.
        Ref<Collider> alive(&c);
        reporter.Leave(c.sequence);
        if (!alive || c.world != this) return;
    } else {
        reporter.Forget(c.sequence);
    }
    Unhome(c);
    if (c.shape) bullet->retired.push_back(std::move(c.shape));
    EraseOne(colliders, &c);
    c.world = nullptr;
    c.needsHome = false;
    c.shapeDirty = true;
}

void PhysicsWorld::ColliderChanged(Collider& c) {
    c.shapeDirty = true;
    c.needsHome = true;
    collidersPending = true;
}

void PhysicsWorld::Unhome(Collider& c) {
    if (c.object) {
        if (!c.home) ++staticGeneration;
        bullet->world->removeCollisionObject(c.object.get());
        c.object.reset();
    }
    if (c.home) {
        EraseOne(c.home->colliders, &c);
        if (!c.isTrigger()) c.home->shapeDirty = true;
        c.home = nullptr;
    }
    c.inWorld = false;
}

void PhysicsWorld::PlaceStatic(Collider& c) {
    const Transform& t = c.transform();
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(c.shape.get());
    object->setWorldTransform(
        bt::ToBt(t.position() + t.rotation() * c.ShapeOrigin(c.builtScale), t.rotation()));
    int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    object->setUserIndex(COLLIDER_OBJECT);
    object->setUserPointer(&c);
    const int layer = c.gameObject().layer;
    bullet->world->addCollisionObject(object.get(), static_cast<int>(CollisionMatrix::Bit(layer)),
                                      static_cast<int>(matrix.Mask(layer)));
    // Asleep, Bullet leaves its bounds alone each step; code that moves it updates them.
    object->forceActivationState(ISLAND_SLEEPING);
    c.object = std::move(object);
    ++staticGeneration;
}

void PhysicsWorld::Home(Collider& c) {
    const Transform& t = c.transform();
    const Vec3 scale = t.lossyScale();
    RigidBody* home = BodyAbove(t);
    const bool structural = c.needsHome || c.shapeDirty || home != c.home || !Near(scale, c.builtScale) ||
                            c.seenLayer != c.gameObject().layer || !c.inWorld;
    c.needsHome = false;
    c.seenVersion = t.version();
    c.seenLayer = c.gameObject().layer;

    auto relativePose = [&](Vec3& pos, Quat& rot) {
        const Transform& o = home->transform();
        const Quat inv = glm::inverse(o.rotation());
        rot = inv * t.rotation();
        pos = inv * (t.position() + t.rotation() * c.ShapeOrigin(scale) - o.position());
    };

    if (!structural) {
        // Only moved: follow without rebuilding anything.
        if (home) {
            Vec3 pos;
            Quat rot;
            relativePose(pos, rot);
            if (!Near(pos, c.relPosition) || !Near(rot, c.relRotation)) {
                c.relPosition = pos;
                c.relRotation = rot;
                if (!c.isTrigger()) home->shapeDirty = true;
            }
        } else if (c.object) {
            c.object->setWorldTransform(
                bt::ToBt(t.position() + t.rotation() * c.ShapeOrigin(scale), t.rotation()));
            bullet->world->updateSingleAabb(c.object.get());
            ++staticGeneration;
        }
        return;
    }

    Unhome(c);
    if (c.shapeDirty || !c.shape || !Near(scale, c.builtScale)) {
        if (c.shape) bullet->retired.push_back(std::move(c.shape));
        c.shape = c.MakeShape(scale);
        c.builtScale = scale;
        c.shapeDirty = false;
        if (c.shape) c.shape->setUserPointer(&c);
    }
    if (!c.shape) return;
    if (!CollisionMatrix::Valid(c.gameObject().layer))
        Log::Error("Collider on '" + c.gameObject().name + "' is on layer " +
                   std::to_string(c.gameObject().layer) + ", outside 0..31: it collides with nothing");
    if (home && c.IsConcave()) {
        Log::Error(std::string(c.TypeName()) + " on '" + c.gameObject().name +
                   "' cannot move with the body of '" + home->gameObject().name +
                   "': triangle meshes and height fields are static only (use a convex mesh)");
        return;
    }
    if (home) {
        c.home = home;
        relativePose(c.relPosition, c.relRotation);
        home->colliders.push_back(&c);
        if (c.isTrigger()) {
            // Triggers on bodies are objects of their own that follow the body each step.
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(c.shape.get());
            object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                      btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                      btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
            object->setUserIndex(COLLIDER_OBJECT);
            object->setUserPointer(&c);
            const btTransform& body = home->simulated->getWorldTransform();
            object->setWorldTransform(body * btTransform(bt::ToBt(c.relRotation),
                                                         bt::ToBt(c.relPosition - home->localCenterOfMass)));
            const int layer = c.gameObject().layer;
            bullet->world->addCollisionObject(object.get(), static_cast<int>(CollisionMatrix::Bit(layer)),
                                              static_cast<int>(matrix.Mask(layer)));
            object->forceActivationState(DISABLE_DEACTIVATION);
            c.object = std::move(object);
        } else {
            home->shapeDirty = true;
        }
    } else {
        PlaceStatic(c);
    }
    c.inWorld = true;
}

void PhysicsWorld::ResolveColliders() {
    if (collidersPending) {
        collidersPending = false;
        for (std::size_t i = 0; i < colliders.size(); ++i)
            if (colliders[i]->needsHome) Home(*colliders[i]);
    }
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        Collider& c = *colliders[i];
        if (c.transform().version() != c.seenVersion || c.seenLayer != c.gameObject().layer) Home(c);
    }
    for (RigidBody* b : bodies)
        if (b->shapeDirty) RebuildBodyShape(*b);
    bullet->retired.clear();
}

// ---------------------------------------------------------------------------------------------
// Wheels, joints, guides

void PhysicsWorld::AddWheel(WheelContact& w) {
    if (w.world) return;
    w.world = this;
    w.needsHome = true;
    wheels.push_back(&w);
}

void PhysicsWorld::RemoveWheel(WheelContact& w) {
    if (w.world != this) return;
    if (w.body) EraseOne(w.body->wheels, &w);
    w.body = nullptr;
    EraseOne(wheels, &w);
    w.world = nullptr;
}

void PhysicsWorld::AddJoint(CharacterJoint& j) {
    if (j.world) return;
    j.world = this;
    j.wantsRebuild = true;
    joints.push_back(&j);
}

void PhysicsWorld::RemoveJoint(CharacterJoint& j) {
    if (j.world != this) return;
    j.Drop();
    EraseOne(joints, &j);
    j.world = nullptr;
}

void PhysicsWorld::AddGuide(RailGuide& g) {
    if (g.world) return;
    g.world = this;
    guides.push_back(&g);
}

void PhysicsWorld::RemoveGuide(RailGuide& g) {
    if (g.world != this) return;
    g.DropRows();
    g.body = nullptr;
    EraseOne(guides, &g);
    g.world = nullptr;
}

void PhysicsWorld::SyncWheels() {
    for (WheelContact* w : wheels) {
        const Transform& t = w->transform();
        if (!w->needsHome && t.version() == w->seenVersion) continue;
        RigidBody* b = BodyAbove(t);
        if (b != w->body) {
            if (w->body) EraseOne(w->body->wheels, w);
            w->body = b;
            if (b) b->wheels.push_back(w);
        }
        if (b) {
            const Transform& o = b->transform();
            const Quat inv = glm::inverse(o.rotation());
            w->relRotation = inv * t.rotation();
            w->relPosition = inv * (t.TransformPoint(w->center) - o.position());
        }
        w->needsHome = false;
        w->seenVersion = t.version();
    }
}

void PhysicsWorld::DropWheelRows(RigidBody& body) {
    if (body.wheelRows) bullet->world->removeConstraint(body.wheelRows.get());
    body.wheelRows.reset();
}

void PhysicsWorld::PrepareWheelRows() {
    for (RigidBody* b : bodies) {
        const bool wanted = !b->wheels.empty() && !b->isKinematic();
        if (b->wheelRows && (!wanted || &b->wheelRows->getRigidBodyA() != b->simulated.get()))
            DropWheelRows(*b);
        if (wanted && !b->wheelRows) {
            b->wheelRows = std::make_unique<WheelRowConstraint>(*b->simulated);
            bullet->world->addConstraint(b->wheelRows.get(), false);
        }
        if (b->wheelRows) b->wheelRows->Clear();
    }
}

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsWorld::SyncBodies(float dt) {
    for (RigidBody* b : bodies) {
        Transform& t = b->transform();
        btRigidBody& rb = *b->simulated;
        if (t.version() != b->seenVersion) {
            // Code moved it: a teleport (velocity kept; kinematic bodies get theirs from the move).
            const Vec3 p = t.position();
            const Quat q = t.rotation();
            rb.setWorldTransform(bt::ToBt(p + q * b->localCenterOfMass, q));
            if (!b->isKinematic()) rb.setInterpolationWorldTransform(rb.getWorldTransform());
            bullet->world->updateSingleAabb(&rb);
            b->previousPosition = b->currentPosition = b->shownPosition = p;
            b->previousRotation = b->currentRotation = b->shownRotation = q;
            b->resting = false;
            b->seenVersion = t.version();
        }
        if (b->dampingStep != dt) {
            rb.setDamping(DampingFor(b->drag(), dt), DampingFor(b->angularDrag(), dt));
            b->dampingStep = dt;
        }
    }
}

void PhysicsWorld::FollowTriggers() {
    for (Collider* c : colliders) {
        if (!c->object || !c->home) continue;
        const btTransform& body = c->home->simulated->getWorldTransform();
        c->object->setWorldTransform(
            body *
            btTransform(bt::ToBt(c->relRotation), bt::ToBt(c->relPosition - c->home->localCenterOfMass)));
    }
}

void PhysicsWorld::SyncTransforms() {
    if (stepping) return;
    SyncBodies(Time::fixedDeltaTime);
    ResolveColliders();
    SyncWheels();
    FollowTriggers();
}

void PhysicsWorld::RecordVersions(RigidBody& b) {
    b.seenVersion = b.transform().version();
    for (Collider* c : b.colliders) c->seenVersion = c->transform().version();
    for (WheelContact* w : b.wheels) w->seenVersion = w->transform().version();
}

void PhysicsWorld::WriteBack() {
    for (RigidBody* b : bodies) {
        if (b->isKinematic()) continue;
        const btTransform& t = b->simulated->getWorldTransform();
        const Quat q = bt::ToQuat(t.getRotation());
        const Vec3 p = bt::ToVec(t.getOrigin()) - q * b->localCenterOfMass;
        b->previousPosition = b->currentPosition;
        b->previousRotation = b->currentRotation;
        b->currentPosition = p;
        b->currentRotation = q;
        // A body at rest still shifts by solver noise each step; rewriting its pose would make everything on
        // it count as moving (its batches and the sun's still map redrawn every frame) for no visible change.
        const Quat shown = glm::dot(q, b->shownRotation) < 0.0f ? -b->shownRotation : b->shownRotation;
        b->resting = !b->simulated->isActive() ||
                     (glm::length(p - b->shownPosition) <= REST_SLACK && glm::length(q - shown) <= REST_SLACK_TURN);
        if (b->resting) continue;
        b->shownPosition = p;
        b->shownRotation = q;
        b->transform().SetPositionAndRotation(p, q);
    }
    for (RigidBody* b : bodies) RecordVersions(*b);
}

bool PhysicsWorld::LastStepOfFrame() const {
    return Time::fixedDeltaTime <= 0 || Time::fixedTime + Time::fixedDeltaTime > Time::time + 1e-7;
}

void PhysicsWorld::Interpolate() {
    const float alpha =
        Time::fixedDeltaTime > 0
            ? Math::Clamp01(static_cast<float>((Time::time - Time::fixedTime) / Time::fixedDeltaTime))
            : 1.0f;
    for (RigidBody* b : bodies) {
        if (b->interpolation() != RigidbodyInterpolation::Interpolate || b->isKinematic() || b->resting) continue;
        b->transform().SetPositionAndRotation(glm::mix(b->previousPosition, b->currentPosition, alpha),
                                              glm::slerp(b->previousRotation, b->currentRotation, alpha));
        RecordVersions(*b);
    }
}

void PhysicsWorld::ObjectsLeaving(GameObject& root) {
    if (reporter.touchingCount() == 0) return;
    std::vector<Ref<Collider>> leaving;
    for (Collider* c : root.GetComponentsInChildren<Collider>(true))
        if (c->world == this) leaving.emplace_back(c);
    for (auto& c : leaving)
        if (c && c->world == this) reporter.Leave(c->sequence);
}

void PhysicsWorld::BeginFrame() {
    // Frames without a physics step still move interpolated bodies along.
    if (LastStepOfFrame()) Interpolate();
}

void PhysicsWorld::FixedStep(float dt) {
    if (dt <= 0) return;
    SyncBodies(dt);
    ResolveColliders();
    SyncWheels();
    FollowTriggers();
    stepping = true;
    for (CharacterJoint* j : joints)
        if (j->NeedsBuild()) j->Build(*this);
    PrepareWheelRows();
    for (WheelContact* w : wheels) w->PreStep(*this, dt);
    for (RailGuide* g : guides) g->PreStep(*this, dt);
    recorder.Clear();
    bullet->world->stepSimulation(dt, 0, dt);
    ++steps;
    WriteBack();
    for (WheelContact* w : wheels) w->PostStep(dt);
    for (RailGuide* g : guides) g->PostStep(dt);
    std::vector<Ref<CharacterJoint>> broken;
    for (CharacterJoint* j : joints)
        if (!j->PostStep(dt)) broken.emplace_back(j);
    stepping = false;
    for (auto& j : broken)
        if (j) Object::Destroy(j.get());
    reporter.Process(recorder.touches());
    if (LastStepOfFrame()) Interpolate();
}

namespace {

bool FillHit(const ClosestHit& cb, float reach, Vec3 dir, RaycastHit* hit) {
    if (!cb.hasHit() || !cb.collider) return false;
    if (hit) {
        hit->point = bt::ToVec(cb.m_hitPointWorld);
        btVector3 n = cb.m_hitNormalWorld;
        hit->normal = n.length2() > 0 ? bt::ToVec(n.normalized()) : -dir;
        hit->distance = cb.m_closestHitFraction * reach;
        hit->collider = cb.collider;
        hit->triangleIndex = cb.triangle;
    }
    return true;
}

// Static, solid colliders on the layers asked for.
class StaticCollector final : public btBroadphaseAabbCallback {
  public:
    StaticCollector(std::vector<btCollisionObject*>& out, std::uint32_t mask) : found(out), layers(mask) {}
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!(proxy->m_collisionFilterGroup & layers) || o->getUserIndex() != COLLIDER_OBJECT) return true;
        const auto* c = static_cast<const Collider*>(o->getUserPointer());
        if (!c->isTrigger() && !c->attachedRigidbody()) found.push_back(o);
        return true;
    }

  private:
    std::vector<btCollisionObject*>& found;
    std::uint32_t layers;
};

// A step's worth of travel at any sensible speed stays inside this margin around a cached ray.
constexpr float RAY_CACHE_MARGIN = 8.0f;

}  // namespace

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask,
                           bool hitTriggers, RaycastHit* hit, const RigidBody* ignore) {
    SyncTransforms();
    const float length = glm::length(direction);
    if (!(length > 0) || !(maxDistance > 0)) return false;
    const float reach = std::min(maxDistance, LONGEST_RAY);
    const Vec3 dir = direction / length;
    const btVector3 from = bt::ToBt(origin);
    const btVector3 to = bt::ToBt(origin + dir * reach);
    ClosestHit cb(from, to, layerMask, hitTriggers,
                  ignore && ignore->simulated ? ignore->simulated.get() : nullptr, ignore);
    bullet->world->rayTest(from, to, cb);
    return FillHit(cb, reach, dir, hit);
}

std::uint32_t PhysicsWorld::MovingLayers() {
    if (movingLayersDirty) {
        movingLayers = 0;
        for (RigidBody* b : bodies)
            if (const btBroadphaseProxy* proxy = b->simulated->getBroadphaseHandle())
                movingLayers |= static_cast<std::uint32_t>(proxy->m_collisionFilterGroup);
        movingLayersDirty = false;
    }
    return movingLayers;
}

bool PhysicsWorld::CachedRaycast(RayCache& cache, Vec3 origin, Vec3 direction, float maxDistance,
                                 std::uint32_t layerMask, RaycastHit* hit, const RigidBody* ignore) {
    // Something that moves could be in the way: only the full search will do.
    if (layerMask & MovingLayers())
        return Raycast(origin, direction, maxDistance, layerMask, false, hit, ignore);
    const float length = glm::length(direction);
    if (!(length > 0) || !(maxDistance > 0)) return false;
    const float reach = std::min(maxDistance, LONGEST_RAY);
    const Vec3 dir = direction / length;
    const Vec3 end = origin + dir * reach;
    const Vec3 lo = glm::min(origin, end), hi = glm::max(origin, end);
    if (cache.generation != staticGeneration || cache.mask != layerMask ||
        glm::any(glm::lessThan(lo, cache.lo)) || glm::any(glm::greaterThan(hi, cache.hi))) {
        cache.objects.clear();
        cache.lo = lo - Vec3(RAY_CACHE_MARGIN);
        cache.hi = hi + Vec3(RAY_CACHE_MARGIN);
        cache.generation = staticGeneration;
        cache.mask = layerMask;
        StaticCollector collect(cache.objects, layerMask);
        bullet->broadphase.aabbTest(bt::ToBt(cache.lo), bt::ToBt(cache.hi), collect);
    }
    const btTransform from(btMatrix3x3::getIdentity(), bt::ToBt(origin));
    const btTransform to(btMatrix3x3::getIdentity(), bt::ToBt(end));
    ClosestHit cb(from.getOrigin(), to.getOrigin(), layerMask, false, nullptr, ignore);
    for (btCollisionObject* o : cache.objects)
        btCollisionWorld::rayTestSingle(from, to, o, o->getCollisionShape(), o->getWorldTransform(), cb);
    return FillHit(cb, reach, dir, hit);
}

}  // namespace engine
