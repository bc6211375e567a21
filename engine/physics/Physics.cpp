#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
PhysicsWorld& Current() {
    return World::Current().Get<PhysicsWorld>();
}
}  // namespace

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    return Current().Raycast(origin, direction, maxDistance, layerMask,
                             triggers == QueryTriggerInteraction::Collide, &hit);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    return Current().Raycast(origin, direction, maxDistance, layerMask,
                             triggers == QueryTriggerInteraction::Collide, nullptr);
}

Vec3 Physics::gravity() {
    return Current().gravity();
}
void Physics::SetGravity(Vec3 value) {
    Current().SetGravity(value);
}
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    Current().SetLayerCollision(a, b, !ignore);
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
    return !Current().collisionMatrix().Collides(a, b);
}
void Physics::SyncTransforms() {
    Current().SyncTransforms();
}

}  // namespace engine
