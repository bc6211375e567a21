// A box collider: size along the object's local axes, centred on center().
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
    RINGLINE_COMPONENT(BoxCollider)
  public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider& o) : Collider(o), boxSize(o.boxSize) {}

    Vec3 size() const { return boxSize; }
    void SetSize(Vec3 value);

  protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) override;

  private:
    Vec3 boxSize{1, 1, 1};
};

}  // namespace engine
