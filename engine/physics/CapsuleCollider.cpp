#include "engine/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

namespace engine {

void CapsuleCollider::SetRadius(float value) {
    capsuleRadius = std::fabs(value);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    capsuleHeight = std::fabs(value);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(Direction value) {
    axis = value;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(Vec3 scale) {
    Vec3 s = glm::abs(scale);
    float along = s[axis];
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    float r = std::max(capsuleRadius * across, 1e-4f);
    // The height includes both caps; a capsule shorter than its diameter is a sphere.
    float cylinder = std::max(capsuleHeight * along - 2.0f * r, 0.0f);
    switch (axis) {
        case X_AXIS:
            return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case Z_AXIS:
            return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        default:
            return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

}  // namespace engine
