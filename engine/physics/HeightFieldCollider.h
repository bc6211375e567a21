// Static ground from a grid of heights (terrain tiles). The grid starts at the object's position
// and runs along +X (columns) and +Z (rows); heights are in world units above the object.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/Collider.h"

struct btTriangleInfoMap;

namespace engine {

class HeightFieldCollider final : public Collider {
    RINGLINE_COMPONENT(HeightFieldCollider)
  public:
    HeightFieldCollider() = default;
    HeightFieldCollider(const HeightFieldCollider& o)
        : Collider(o), columns(o.columns), rows(o.rows), heights(o.heights), spacing(o.spacing) {}
    ~HeightFieldCollider() override;

    // columns × rows samples, row by row (heights[row * columns + column]), spaced by cellSize.
    // Refused with an error when the counts do not match or the grid is smaller than 2 × 2.
    bool SetHeights(int columns, int rows, std::vector<float> heights, Vec2 cellSize);
    int columnCount() const { return columns; }
    int rowCount() const { return rows; }
    Vec2 cellSize() const { return spacing; }
    float HeightAt(int column, int row) const { return heights[row * columns + column]; }
    // Rewrites the block of width × height samples at (column, row), row by row. Terrain edits use it:
    // the next shape keeps the internal-edge data of the rest of the grid and rebuilds only the triangles
    // around the block, where SetHeights rebuilds all of it (seconds for a 513 × 513 grid). Refused with
    // an error for a block outside the grid, a count that does not match, or a non-finite value.
    bool SetHeightsRegion(int column, int row, int width, int height, const std::vector<float>& values);
    // The internal-edge data of the current shape (smooths contacts across triangle edges), for checks.
    const btTriangleInfoMap* edgeInfo() const { return edges.get(); }

  protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) override;
    Vec3 ShapeOrigin(Vec3 scale) const override;
    bool IsConcave() const override { return true; }

  private:
    int columns = 0;
    int rows = 0;
    std::vector<float> heights;
    Vec2 spacing{1, 1};
    // Shared with the shapes built from it, so an edit refreshes only its part.
    std::shared_ptr<btTriangleInfoMap> edges;
    Vec3 edgesScale{0};
    struct Block {
        int c0, r0, c1, r1;  // inclusive sample range
    };
    std::optional<Block> edited;
};

}  // namespace engine
