#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/BulletConvert.h"

namespace engine {

void BoxCollider::SetSize(Vec3 value) {
    boxSize = glm::abs(value);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(Vec3 scale) {
    Vec3 half = glm::max(glm::abs(boxSize * scale) * 0.5f, Vec3(1e-4f));
    auto box = std::make_unique<btBoxShape>(bt::ToBt(half));
    // Keep the margin inside thin boxes so their outside stays where the size says.
    box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
    return box;
}

}  // namespace engine
