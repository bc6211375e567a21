// Base of the shapes that collide or, as triggers, sense what passes through them. Subclasses only
// describe their shape; the physics world places them.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/physics/PhysicsMaterial.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
class RigidBody;

// A collider moves with the nearest RigidBody up its hierarchy, or stands in the world as static
// geometry.
class Collider : public Behaviour {
  public:
    Collider();
    // Copies settings only: a clone gets its own place in the physics world.
    Collider(const Collider& other);
    ~Collider() override;

    bool isTrigger() const { return trigger; }
    void SetTrigger(bool value);
    const std::shared_ptr<PhysicsMaterial>& sharedMaterial() const { return material; }
    void SetSharedMaterial(std::shared_ptr<PhysicsMaterial> value);
    const PhysicsMaterial& EffectiveMaterial() const {
        return material ? *material : PhysicsMaterial::Default();
    }
    // Offset of the shape in the object's local space.
    Vec3 center() const { return centerOffset; }
    void SetCenter(Vec3 value);
    // The body this collider moves with; nullptr for static geometry or outside the world.
    RigidBody* attachedRigidbody() const { return home; }
    bool isInWorld() const { return inWorld; }

    void OnEnable() override;
    void OnDisable() override;

  protected:
    // The collision shape at this world scale; its origin sits at ShapeOrigin.
    virtual std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) = 0;
    // Where the shape's origin lies in the object's local frame, in world units.
    virtual Vec3 ShapeOrigin(Vec3 scale) const { return centerOffset * scale; }
    // Triangle meshes and height fields work as static geometry only.
    virtual bool IsConcave() const { return false; }
    // Subclasses call this whenever a setting of their shape changes.
    void ShapeChanged();

  private:
    friend class ContactReporter;
    friend class PhysicsWorld;
    friend class RigidBody;

    bool trigger = false;
    std::shared_ptr<PhysicsMaterial> material;
    Vec3 centerOffset{0};

    // Kept by the physics world while the collider is registered.
    PhysicsWorld* world = nullptr;
    std::uint32_t sequence = 0;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // static geometry and triggers
    RigidBody* home = nullptr;
    bool inWorld = false;
    bool needsHome = false;
    bool shapeDirty = true;
    std::uint64_t seenVersion = 0;
    int seenLayer = 0;
    Vec3 builtScale{0};
    Vec3 relPosition{0};  // shape origin relative to the home body's object, unscaled
    Quat relRotation{1, 0, 0, 0};
};

}  // namespace engine
