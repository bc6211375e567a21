// Notes which pair of colliders each contact Bullet finds belongs to (down to the child of a compound
// body), applying the collision matrix and materials per collider. Used by the physics world.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"

class btCollisionConfiguration;
class btCollisionDispatcher;
struct btCollisionObjectWrapper;

namespace engine {

class Collider;
class CollisionMatrix;

class ContactRecorder {
  public:
    struct Touch {
        Collider* a;
        Collider* b;
        Vec3 point;   // on b
        Vec3 normal;  // from b towards a
        float separation;
        bool trigger;
        Vec3 relativeVelocity;  // of a against b before the step's solve
    };

    explicit ContactRecorder(const CollisionMatrix& matrix);

    // A dispatcher whose narrow phase reports to this recorder.
    std::unique_ptr<btCollisionDispatcher> MakeDispatcher(btCollisionConfiguration* config);
    void Clear() { notes.clear(); }
    const std::vector<Touch>& touches() const { return notes; }

    // Surfaces closer than this count as touching.
    static constexpr float TOUCH_DISTANCE = 0.005f;

    // Called from the narrow phase.
    bool Collides(const Collider* a, const Collider* b) const;
    void Note(const Touch& touch) { notes.push_back(touch); }
    static Collider* ColliderOf(const btCollisionObjectWrapper* wrapper);

  private:
    const CollisionMatrix& matrix;
    std::vector<Touch> notes;
};

}  // namespace engine
