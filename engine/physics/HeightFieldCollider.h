// Static ground from a grid of heights (terrain tiles). The grid starts at the object's position
// and runs along +X (columns) and +Z (rows); heights are in world units above the object.
#pragma once

#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class HeightFieldCollider final : public Collider {
    RINGLINE_COMPONENT(HeightFieldCollider)
  public:
    HeightFieldCollider() = default;
    HeightFieldCollider(const HeightFieldCollider& o)
        : Collider(o), columns(o.columns), rows(o.rows), heights(o.heights), spacing(o.spacing) {}

    // columns × rows samples, row by row (heights[row * columns + column]), spaced by cellSize.
    // Refused with an error when the counts do not match or the grid is smaller than 2 × 2.
    bool SetHeights(int columns, int rows, std::vector<float> heights, Vec2 cellSize);
    int columnCount() const { return columns; }
    int rowCount() const { return rows; }
    Vec2 cellSize() const { return spacing; }
    float HeightAt(int column, int row) const { return heights[row * columns + column]; }

  protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) override;
    Vec3 ShapeOrigin(Vec3 scale) const override;
    bool IsConcave() const override { return true; }

  private:
    int columns = 0;
    int rows = 0;
    std::vector<float> heights;
    Vec2 spacing{1, 1};
};

}  // namespace engine
