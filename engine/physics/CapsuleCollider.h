// A capsule collider: radius, total height (caps included) and the local axis it runs along.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
    RINGLINE_COMPONENT(CapsuleCollider)
  public:
    enum Direction { X_AXIS = 0, Y_AXIS = 1, Z_AXIS = 2 };

    CapsuleCollider() = default;
    CapsuleCollider(const CapsuleCollider& o)
        : Collider(o), capsuleRadius(o.capsuleRadius), capsuleHeight(o.capsuleHeight), axis(o.axis) {}

    float radius() const { return capsuleRadius; }
    void SetRadius(float value);
    float height() const { return capsuleHeight; }
    void SetHeight(float value);
    Direction direction() const { return axis; }
    void SetDirection(Direction value);

  protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) override;

  private:
    float capsuleRadius = 0.5f;
    float capsuleHeight = 2.0f;
    Direction axis = Y_AXIS;
};

}  // namespace engine
