#include "engine/physics/ContactRecorder.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMatrix.h"

namespace engine {

namespace {

constexpr int COLLIDER_OBJECT = 2;

btVector3 VelocityAt(const btCollisionObject* o, const btVector3& point) {
    const btRigidBody* body = btRigidBody::upcast(o);
    if (!body) return btVector3(0, 0, 0);
    return body->getVelocityInLocalPoint(point - body->getWorldTransform().getOrigin());
}

class RecordingDispatcher final : public btCollisionDispatcher {
  public:
    RecordingDispatcher(btCollisionConfiguration* config, ContactRecorder& r)
        : btCollisionDispatcher(config), recorder(r) {}
    ContactRecorder& recorder;
};

// Filters and notes each contact as the collision algorithms produce it; at that moment the
// wrappers name the child shapes, which the manifold no longer knows.
class RecordingResult final : public btManifoldResult {
  public:
    RecordingResult(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                    ContactRecorder& r)
        : btManifoldResult(w0, w1), recorder(r) {}

    void addContactPoint(const btVector3& normalOnB, const btVector3& pointOnB, btScalar depth) override {
        if (depth > m_manifoldPtr->getContactBreakingThreshold()) return;
        // The normal points from the manifold's second object to its first, whatever order the
        // algorithm handed the wrappers in.
        const bool swapped = m_manifoldPtr->getBody0() != m_body0Wrap->getCollisionObject();
        const btCollisionObjectWrapper* wa = swapped ? m_body1Wrap : m_body0Wrap;
        const btCollisionObjectWrapper* wb = swapped ? m_body0Wrap : m_body1Wrap;
        Collider* a = ContactRecorder::ColliderOf(wa);
        Collider* b = ContactRecorder::ColliderOf(wb);
        if (!a || !b) return;
        if (!recorder.Collides(a, b)) return;
        const bool trigger = a->isTrigger() || b->isTrigger();
        if (depth <= ContactRecorder::TOUCH_DISTANCE) {
            const btVector3 va = VelocityAt(wa->getCollisionObject(), pointOnB);
            const btVector3 vb = VelocityAt(wb->getCollisionObject(), pointOnB);
            recorder.Note(
                {a, b, bt::ToVec(pointOnB), bt::ToVec(normalOnB), depth, trigger, bt::ToVec(va - vb)});
        }
        // Triggers only sense; they never push back.
        if (!trigger) btManifoldResult::addContactPoint(normalOnB, pointOnB, depth);
    }

  private:
    ContactRecorder& recorder;
};

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!dispatcher.needsCollision(o0, o1)) return;
    btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(), -1, -1);
    btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(), -1, -1);
    if (!pair.m_algorithm)
        pair.m_algorithm = dispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    if (!pair.m_algorithm) return;
    RecordingResult result(&w0, &w1, static_cast<RecordingDispatcher&>(dispatcher).recorder);
    if (info.m_dispatchFunc == btDispatcherInfo::DISPATCH_DISCRETE) {
        pair.m_algorithm->processCollision(&w0, &w1, info, &result);
    } else {
        btScalar toi = pair.m_algorithm->calculateTimeOfImpact(o0, o1, info, &result);
        if (info.m_timeOfImpact > toi) info.m_timeOfImpact = toi;
    }
}

bool IsTriangle(const btCollisionObjectWrapper* w) {
    return w->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE;
}

// Per-collider materials (Bullet knows one friction per object) and smooth triangle seams.
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                  const btCollisionObjectWrapper* w1, int part1, int index1) {
    const Collider* a = ContactRecorder::ColliderOf(w0);
    const Collider* b = ContactRecorder::ColliderOf(w1);
    const PhysicsMaterial& ma = a ? a->EffectiveMaterial() : PhysicsMaterial::Default();
    const PhysicsMaterial& mb = b ? b->EffectiveMaterial() : PhysicsMaterial::Default();
    cp.m_combinedFriction = PhysicsMaterial::CombineFriction(ma, mb);
    cp.m_combinedRestitution = PhysicsMaterial::CombineBounce(ma, mb);
    if (IsTriangle(w1))
        btAdjustInternalEdgeContacts(cp, w1, w0, part1, index1);
    else if (IsTriangle(w0))
        btAdjustInternalEdgeContacts(cp, w0, w1, part0, index0);
    return true;
}

}  // namespace

ContactRecorder::ContactRecorder(const CollisionMatrix& m) : matrix(m) {}

std::unique_ptr<btCollisionDispatcher> ContactRecorder::MakeDispatcher(btCollisionConfiguration* config) {
    gContactAddedCallback = &ContactAdded;
    auto dispatcher = std::make_unique<RecordingDispatcher>(config, *this);
    dispatcher->setNearCallback(&NearCallback);
    return dispatcher;
}

bool ContactRecorder::Collides(const Collider* a, const Collider* b) const {
    return matrix.Collides(a->gameObject().layer, b->gameObject().layer);
}

Collider* ContactRecorder::ColliderOf(const btCollisionObjectWrapper* wrapper) {
    // Child shapes of bodies name their collider; triangles of a mesh lead up to the mesh's.
    for (const btCollisionObjectWrapper* w = wrapper; w; w = w->m_parent)
        if (void* p = w->getCollisionShape()->getUserPointer()) return static_cast<Collider*>(p);
    const btCollisionObject* o = wrapper->getCollisionObject();
    if (o->getUserIndex() == COLLIDER_OBJECT) return static_cast<Collider*>(o->getUserPointer());
    return nullptr;
}

}  // namespace engine
