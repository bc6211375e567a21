#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::Collider() = default;

Collider::Collider(const Collider& other)
    : Behaviour(other), trigger(other.trigger), material(other.material), centerOffset(other.centerOffset) {}

Collider::~Collider() {
    if (world) world->RemoveCollider(*this, false);
}

void Collider::SetTrigger(bool value) {
    if (trigger == value) return;
    trigger = value;
    ShapeChanged();
}

void Collider::SetSharedMaterial(std::shared_ptr<PhysicsMaterial> value) {
    // Contacts read the material when they are made, so nothing needs rebuilding.
    material = std::move(value);
}

void Collider::SetCenter(Vec3 value) {
    centerOffset = value;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (world) world->ColliderChanged(*this);
}

void Collider::OnEnable() {
    World::Current().Get<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
    if (world) world->RemoveCollider(*this);
}

}  // namespace engine
