#include "engine/physics/HeightFieldCollider.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Bullet reads the heights through a pointer; the shape keeps its own copy so it can outlive
// the collider's current grid.
struct HeightStore {
    std::vector<float> values;
};

class OwningHeightShape final : private HeightStore, public btHeightfieldTerrainShape {
  public:
    OwningHeightShape(int columns, int rows, std::vector<float> v, float lo, float hi)
        : HeightStore{std::move(v)},
          btHeightfieldTerrainShape(columns, rows, values.data(), lo, hi, 1, false) {
        btGenerateInternalEdgeInfo(this, &edges);
    }

  private:
    btTriangleInfoMap edges;
};
}  // namespace

bool HeightFieldCollider::SetHeights(int c, int r, std::vector<float> h, Vec2 cell) {
    const std::string owner = "HeightFieldCollider on '" + gameObject().name + "': ";
    if (c < 2 || r < 2 || static_cast<std::size_t>(c) * static_cast<std::size_t>(r) != h.size()) {
        Log::Error(owner + "a " + std::to_string(c) + " x " + std::to_string(r) +
                   " grid needs that many heights, got " + std::to_string(h.size()));
        return false;
    }
    if (!(cell.x > 0) || !(cell.y > 0)) {
        Log::Error(owner + "cell size must be positive");
        return false;
    }
    if (std::any_of(h.begin(), h.end(), [](float v) { return !std::isfinite(v); })) {
        Log::Error(owner + "heights must be finite numbers");
        return false;
    }
    columns = c;
    rows = r;
    heights = std::move(h);
    spacing = cell;
    ShapeChanged();
    return true;
}

std::unique_ptr<btCollisionShape> HeightFieldCollider::MakeShape(Vec3 scale) {
    if (heights.empty()) {
        Log::Error("HeightFieldCollider on '" + gameObject().name + "' has no heights");
        return nullptr;
    }
    auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
    auto shape = std::make_unique<OwningHeightShape>(columns, rows, heights, *lo, *hi);
    shape->setLocalScaling(
        btVector3(spacing.x * std::fabs(scale.x), std::fabs(scale.y), spacing.y * std::fabs(scale.z)));
    return shape;
}

Vec3 HeightFieldCollider::ShapeOrigin(Vec3 scale) const {
    // Bullet centres a height field on the middle of its bounds.
    float lo = heights.empty() ? 0.0f : *std::min_element(heights.begin(), heights.end());
    float hi = heights.empty() ? 0.0f : *std::max_element(heights.begin(), heights.end());
    Vec3 mid(0.5f * (columns - 1) * spacing.x, 0.5f * (lo + hi), 0.5f * (rows - 1) * spacing.y);
    return (center() + mid) * glm::abs(scale);
}

}  // namespace engine
