#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

namespace engine {

void SphereCollider::SetRadius(float value) {
    sphereRadius = std::fabs(value);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(Vec3 scale) {
    Vec3 s = glm::abs(scale);
    float r = std::max(sphereRadius * std::max({s.x, s.y, s.z}), 1e-4f);
    return std::make_unique<btSphereShape>(r);
}

}  // namespace engine
