// Result of Physics::Raycast: where the ray met a collider. Pointers are valid until the objects
// change (use them in the same frame).
#pragma once

#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class RigidBody;
class Transform;

struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;
    // Triangle of a mesh or height field collider, -1 for other shapes.
    int triangleIndex = -1;

    RigidBody* rigidbody() const;
    Transform* transform() const;
    GameObject* gameObject() const;
};

}  // namespace engine
