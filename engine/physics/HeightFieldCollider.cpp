#include "engine/physics/HeightFieldCollider.h"

#include <BulletCollision/BroadphaseCollision/btQuantizedBvh.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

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
        : HeightStore{std::move(v)}, btHeightfieldTerrainShape(columns, rows, values.data(), lo, hi, 1, false) {}
    // The edge data outlives every shape that uses it.
    void UseEdges(std::shared_ptr<btTriangleInfoMap> map) {
        edges = std::move(map);
        setTriangleInfoMap(edges.get());
    }

  private:
    std::shared_ptr<btTriangleInfoMap> edges;
};

std::unique_ptr<OwningHeightShape> MakeField(int columns, int rows, std::vector<float> values, btVector3 scaling) {
    auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    const float low = *lo, high = *hi;
    auto shape = std::make_unique<OwningHeightShape>(columns, rows, std::move(values), low, high);
    shape->setLocalScaling(scaling);
    return shape;
}

// The key Bullet's internal-edge data files a triangle under.
int EdgeKey(int partId, int triangleIndex) { return (partId << (31 - MAX_NUM_PARTS_IN_BITS)) | triangleIndex; }

// Which triangle of which cell Bullet reports under which part and index: cells are found from the
// triangle's centre, so nothing depends on how Bullet numbers them.
struct TriangleKeys final : btTriangleCallback {
    int columns, rows;
    btVector3 scaling;
    std::map<std::tuple<int, int, int>, int> keys;  // (cell x, cell z, upper half) -> key

    TriangleKeys(int c, int r, btVector3 s) : columns(c), rows(r), scaling(s) {}
    void processTriangle(btVector3* t, int partId, int triangleIndex) override {
        const btVector3 centre = (t[0] + t[1] + t[2]) / 3;
        const float fx = centre.x() / scaling.x() + 0.5f * (columns - 1);
        const float fz = centre.z() / scaling.z() + 0.5f * (rows - 1);
        const int x = static_cast<int>(std::floor(fx)), z = static_cast<int>(std::floor(fz));
        const int upper = (fx - x) + (fz - z) > 1.0f ? 1 : 0;
        keys[{x, z, upper}] = EdgeKey(partId, triangleIndex);
    }
    void Collect(const btHeightfieldTerrainShape& shape, int x0, int z0, int x1, int z1) {
        const btVector3 lo(((x0 - 0.5f * (columns - 1)) - 0.25f) * scaling.x(), -BT_LARGE_FLOAT,
                           ((z0 - 0.5f * (rows - 1)) - 0.25f) * scaling.z());
        const btVector3 hi(((x1 + 1 - 0.5f * (columns - 1)) + 0.25f) * scaling.x(), BT_LARGE_FLOAT,
                           ((z1 + 1 - 0.5f * (rows - 1)) + 0.25f) * scaling.z());
        shape.processAllTriangles(this, lo, hi);
    }
};
}  // namespace

HeightFieldCollider::~HeightFieldCollider() = default;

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
    edges.reset();
    edited.reset();
    ShapeChanged();
    return true;
}

bool HeightFieldCollider::SetHeightsRegion(int column, int row, int width, int height,
                                           const std::vector<float>& values) {
    const std::string owner = "HeightFieldCollider on '" + gameObject().name + "': ";
    if (width < 1 || height < 1 || column < 0 || row < 0 || column + width > columns || row + height > rows ||
        values.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        Log::Error(owner + "a " + std::to_string(width) + " x " + std::to_string(height) + " block of " +
                   std::to_string(values.size()) + " heights at (" + std::to_string(column) + ", " +
                   std::to_string(row) + ") does not fit the " + std::to_string(columns) + " x " +
                   std::to_string(rows) + " grid");
        return false;
    }
    if (std::any_of(values.begin(), values.end(), [](float v) { return !std::isfinite(v); })) {
        Log::Error(owner + "heights must be finite numbers");
        return false;
    }
    for (int r = 0; r < height; ++r)
        std::copy_n(&values[static_cast<std::size_t>(r) * width], width,
                    &heights[static_cast<std::size_t>(row + r) * columns + column]);
    const Block b{column, row, column + width - 1, row + height - 1};
    edited = edited ? Block{std::min(edited->c0, b.c0), std::min(edited->r0, b.r0), std::max(edited->c1, b.c1),
                            std::max(edited->r1, b.r1)}
                    : b;
    ShapeChanged();
    return true;
}

std::unique_ptr<btCollisionShape> HeightFieldCollider::MakeShape(Vec3 scale) {
    if (heights.empty()) {
        Log::Error("HeightFieldCollider on '" + gameObject().name + "' has no heights");
        return nullptr;
    }
    const btVector3 scaling(spacing.x * std::fabs(scale.x), std::fabs(scale.y), spacing.y * std::fabs(scale.z));
    auto shape = MakeField(columns, rows, heights, scaling);
    const Vec3 s(scaling.x(), scaling.y(), scaling.z());
    if (!edges || s != edgesScale) {
        edges = std::make_shared<btTriangleInfoMap>();
        edgesScale = s;
        btGenerateInternalEdgeInfo(shape.get(), edges.get());
    } else if (edited) {
        // A triangle's edge data depends on its neighbours: refresh the triangles within two cells of the
        // block from a small field that reaches one cell further.
        const int x0 = std::max(edited->c0 - 2, 0), z0 = std::max(edited->r0 - 2, 0);
        const int x1 = std::min(edited->c1 + 1, columns - 2), z1 = std::min(edited->r1 + 1, rows - 2);
        const int sx0 = std::max(x0 - 1, 0), sz0 = std::max(z0 - 1, 0);
        const int sx1 = std::min(x1 + 2, columns - 1), sz1 = std::min(z1 + 2, rows - 1);
        const int sc = sx1 - sx0 + 1, sr = sz1 - sz0 + 1;
        std::vector<float> part(static_cast<std::size_t>(sc) * sr);
        for (int r = 0; r < sr; ++r)
            std::copy_n(&heights[static_cast<std::size_t>(sz0 + r) * columns + sx0], sc,
                        &part[static_cast<std::size_t>(r) * sc]);
        auto local = MakeField(sc, sr, std::move(part), scaling);
        btTriangleInfoMap localEdges;
        btGenerateInternalEdgeInfo(local.get(), &localEdges);
        TriangleKeys whole(columns, rows, scaling), piece(sc, sr, scaling);
        whole.Collect(*shape, x0, z0, x1, z1);
        piece.Collect(*local, x0 - sx0, z0 - sz0, x1 - sx0, z1 - sz0);
        for (const auto& [cell, key] : whole.keys) {
            const auto [x, z, upper] = cell;
            if (x < x0 || x > x1 || z < z0 || z > z1) continue;
            const auto found = piece.keys.find({x - sx0, z - sz0, upper});
            const btTriangleInfo* info = found == piece.keys.end() ? nullptr : localEdges.find(btHashInt(found->second));
            if (info) edges->insert(btHashInt(key), *info);
            else edges->remove(btHashInt(key));
        }
    }
    edited.reset();
    shape->UseEdges(edges);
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
