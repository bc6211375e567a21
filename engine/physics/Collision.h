// What a collision report tells the behaviours of the colliders involved (OnCollisionEnter): the
// other collider, its body and the contact points. Pointers are valid during the call only.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class RigidBody;
class Transform;

struct ContactPoint {
    Vec3 point{0};
    // Points from the other collider towards this one.
    Vec3 normal{0};
    // Negative when the surfaces overlap.
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;    // the other collider
    RigidBody* rigidbody = nullptr;  // the other collider's body, if it has one
    // Velocity of this side relative to the other at the first contact point.
    Vec3 relativeVelocity{0};
    std::vector<ContactPoint> contacts;

    GameObject& gameObject() const;
    Transform& transform() const;
};

}  // namespace engine
