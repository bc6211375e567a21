// A sphere collider: radius 0.5 by default (diameter 1 at scale 1), centred on center().
// A non-uniform scale uses the largest axis, as a sphere stays a sphere.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
    RINGLINE_COMPONENT(SphereCollider)
  public:
    SphereCollider() = default;
    SphereCollider(const SphereCollider& o) : Collider(o), sphereRadius(o.sphereRadius) {}

    float radius() const { return sphereRadius; }
    void SetRadius(float value);

  protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) override;

  private:
    float sphereRadius = 0.5f;
};

}  // namespace engine
