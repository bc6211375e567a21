/*
 * Stores a terrain tile as flat row-major arrays of normalised heights and per-cell layer weights,
 * beside optional cell colours, layers, tree kinds and trees. A setter that can refuse input
 * checks all of it first, logs an error and returns false with the stored data untouched. Accepted
 * changes are written completely before an event is raised: height and weight edits report the
 * rectangle that changed, the other events carry no rectangle. Order matters, because changing a
 * resolution wipes the grids that depend on it, weight blocks must match the current layer count,
 * and trees are checked against the current prototypes.
 */
#include "engine/terrain/TerrainData.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::string BlockText(int x, int y, int w, int h) {
    return std::to_string(w) + " x " + std::to_string(h) + " block at (" + std::to_string(x) + ", " +
           std::to_string(y) + ")";
}

// The far edge is exclusive: with size 513, a block at 512 of width 1 fits and one of width 2 does
// not. An empty block passes, even at x = size.
bool Inside(int x, int y, int w, int h, int size) {
    return x >= 0 && y >= 0 && w >= 0 && h >= 0 && x + w <= size && y + h <= size;
}

// The checks every block write shares: the value count, the map's bounds and finite values. A refusal is
// logged after `what`, naming the maps and what the values are.
bool BlockIsWritable(const std::string& what, int x, int y, int w, int h, std::size_t perCell,
                     const std::vector<float>& values, int size, const char* maps, const char* valuesAre) {
    // The sign tests come before the product because it is computed unsigned: a block of -2 by -3
    // would wrap round to 6 and match a list of six values.
    if (w < 0 || h < 0 || values.size() != static_cast<std::size_t>(w) * h * perCell) {
        Log::Error(what + " holding " + std::to_string(values.size()) + " values");
        return false;
    }
    if (!Inside(x, y, w, h, size)) {
        Log::Error(what + " reaches outside the " + std::to_string(size) + " x " + std::to_string(size) + " " +
                   maps);
        return false;
    }
    // A stored NaN would differ from every later value, itself included, so its cell would count
    // as changed on each write.
    if (std::any_of(values.begin(), values.end(), [](float v) { return !std::isfinite(v); })) {
        Log::Error(what + ": " + valuesAre + " must be finite numbers");
        return false;
    }
    return true;
}

// The bounding rectangle of the cells an edit changed.
struct Changed {
    // The empty state is inverted, with minima above any grid index and maxima below zero, so the
    // first Add sets all four bounds without a special case.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    void Add(int x, int y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    bool any() const { return x1 >= 0; }
    // The bounds are inclusive, hence the + 1: changes at (3, 5) and (7, 5) give {3, 5, 5, 1},
    // which also covers the unchanged cells between them. Only meaningful once any() is true.
    GridRect rect() const { return {x0, y0, x1 - x0 + 1, y1 - y0 + 1}; }
};

}  // namespace

TerrainData::TerrainData() {
    heights.assign(static_cast<std::size_t>(resolution) * resolution, 0.0f);
    ResetAlphas();
}

// Drops the existing heights, even when the resolution comes out the same, so the heights have to
// be written after this call.
void TerrainData::SetHeightmapResolution(int samples) {
    samples = std::clamp(samples, MIN_HEIGHTMAP_RESOLUTION, MAX_HEIGHTMAP_RESOLUTION);
    // The level-of-detail patches halve their cells, so the cells along a side are a power of two.
    int best = MIN_HEIGHTMAP_RESOLUTION;
    // Each step doubles the cells and keeps the shared end sample, as from 257 to 513. The strict
    // comparison lets a tie keep the smaller size: 385 is 128 away from both and gives 257.
    for (int r = MIN_HEIGHTMAP_RESOLUTION; r <= MAX_HEIGHTMAP_RESOLUTION; r = (r - 1) * 2 + 1)
        if (std::abs(r - samples) < std::abs(best - samples)) best = r;
    resolution = best;
    heights = std::vector<float>(static_cast<std::size_t>(resolution) * resolution, 0.0f);
    layoutChanged.Raise();
}

// An empty list removes the colours; otherwise there must be one per alpha-map cell, so the
// alpha-map resolution has to be set first.
bool TerrainData::SetCellColors(std::vector<Vec4> value) {
    const auto expected = static_cast<std::size_t>(alphaResolution) * alphaResolution;
    if (!value.empty() && value.size() != expected) {
        Log::Error("TerrainData '" + name + "': " + std::to_string(value.size()) + " cell colours given, the " +
                   "alpha maps have " + std::to_string(expected) + " cells");
        return false;
    }
    for (const Vec4& c : value)
        if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z) || !std::isfinite(c.w)) {
            Log::Error("TerrainData '" + name + "': a cell colour is not finite");
            return false;
        }
    colors = std::move(value);
    layoutChanged.Raise();
    return true;
}

// Written as !(value > 0) so that NaN, which fails every comparison, is refused as well; infinity
// needs the separate finite test. Positive sizes keep the divisions by cell size in
// GetInterpolatedNormal defined.
bool TerrainData::SetSize(Vec3 value) {
    if (!(value.x > 0) || !(value.y > 0) || !(value.z > 0) || !std::isfinite(value.x) ||
        !std::isfinite(value.y) || !std::isfinite(value.z)) {
        Log::Error("TerrainData '" + name + "': size must be positive on every axis");
        return false;
    }
    worldSize = value;
    layoutChanged.Raise();
    return true;
}

// The samples sit on cell corners, so there is one cell fewer than samples: 1000 units at 513
// samples gives 1000 / 512 = 1.953125 per cell. The y part is the full height, since stored
// heights run from 0 to 1.
Vec3 TerrainData::heightmapScale() const {
    return {worldSize.x / (resolution - 1), worldSize.y, worldSize.z / (resolution - 1)};
}

HeightGrid TerrainData::GetHeights(int xBase, int yBase, int width, int height) const {
    if (!Inside(xBase, yBase, width, height, resolution)) {
        Log::Error("TerrainData '" + name + "': GetHeights of a " + BlockText(xBase, yBase, width, height) +
                   " reaches outside the " + std::to_string(resolution) + " x " + std::to_string(resolution) +
                   " height map");
        return {};
    }
    HeightGrid out(width, height);
    // Rows are copied one at a time because the block is narrower than the map: at resolution 513,
    // row 2 of a block at (10, 20) starts at 22 * 513 + 10 = 11296.
    for (int r = 0; r < height; ++r)
        std::copy_n(&heights[static_cast<std::size_t>(yBase + r) * resolution + xBase], width,
                    &out.values[static_cast<std::size_t>(r) * width]);
    return out;
}

bool TerrainData::SetHeights(int xBase, int yBase, const HeightGrid& block) {
    const std::string what = "TerrainData '" + name + "': SetHeights of a " +
                             BlockText(xBase, yBase, block.width, block.height);
    if (!BlockIsWritable(what, xBase, yBase, block.width, block.height, 1, block.values, resolution, "height map",
                         "heights"))
        return false;
    // Only the samples that really change are reported, so writing back a whole map after a small edit
    // (as editing tools do) costs what the small edit costs.
    Changed changed;
    for (int r = 0; r < block.height; ++r)
        for (int c = 0; c < block.width; ++c) {
            float& h = heights[static_cast<std::size_t>(yBase + r) * resolution + xBase + c];
            const float v = Math::Clamp01(block(r, c));
            // Compared after clamping, so writing 1.5 over a stored 1 is no change.
            if (h != v) changed.Add(xBase + c, yBase + r);
            h = v;
        }
    // Raised once, after the last sample is written, so handlers read the finished block. A write
    // that changes nothing still succeeds but raises no event.
    if (changed.any()) heightsChanged.Raise(changed.rect());
    return true;
}

float TerrainData::GetInterpolatedHeight(float x01, float z01) const {
    const float fx = Math::Clamp01(x01) * (resolution - 1);
    const float fz = Math::Clamp01(z01) * (resolution - 1);
    // Stopping at the last cell keeps x + 1 inside the grid: at x01 = 1 and 513 samples, fx is
    // 512, so x is 511 and u is 1.
    const int x = std::min(static_cast<int>(fx), resolution - 2);
    const int z = std::min(static_cast<int>(fz), resolution - 2);
    const float u = fx - x;
    const float v = fz - z;
    // The digits give the x then the z offset. With h00 = 0, h10 = 0.2, h01 = 0.4, h11 = 0.8, u =
    // 0.75 and v = 0.5, the sum exceeds 1, so the plane is taken from h11: 0.8 - 0.25 * 0.4 - 0.5
    // * 0.6 = 0.4.
    const float h00 = GetHeight(x, z), h10 = GetHeight(x + 1, z);
    const float h01 = GetHeight(x, z + 1), h11 = GetHeight(x + 1, z + 1);
    // Each cell is split along its (x + 1, z)-(x, z + 1) diagonal, as the collider and the mesh split it.
    const float h = u + v <= 1.0f ? h00 + u * (h10 - h00) + v * (h01 - h00)
                                  : h11 + (1.0f - u) * (h01 - h11) + (1.0f - v) * (h10 - h11);
    return h * worldSize.y;
}

Vec3 TerrainData::GetInterpolatedNormal(float x01, float z01) const {
    const Vec3 s = heightmapScale();
    const float fx = Math::Clamp01(x01) * (resolution - 1);
    const float fz = Math::Clamp01(z01) * (resolution - 1);
    const int x = std::min(static_cast<int>(fx), resolution - 2);
    const int z = std::min(static_cast<int>(fz), resolution - 2);
    const float u = fx - x;
    const float v = fz - z;
    const float h00 = GetHeight(x, z), h10 = GetHeight(x + 1, z);
    const float h01 = GetHeight(x, z + 1), h11 = GetHeight(x + 1, z + 1);
    // The face normal of the triangle under the point: the slope the collider has there.
    float dx, dz;
    // Each triangle has one edge along x and one along z, and these two differences give its whole
    // slope. A point on the diagonal counts as the first triangle, as in GetInterpolatedHeight.
    if (u + v <= 1.0f) {
        dx = h10 - h00;
        dz = h01 - h00;
    } else {
        dx = h11 - h01;
        dz = h11 - h10;
    }
    // Differences become slopes in world units: with a height of 120 and cells of 1.953125, dx =
    // 0.01 is a rise of 1.2, a slope of 0.6144. The fixed y of 1 means the vector never has zero
    // length.
    return glm::normalize(Vec3(-dx * s.y / s.x, 1.0f, -dz * s.y / s.z));
}

// Weights are reset rather than resampled, and the colours are dropped because they hold one entry
// per cell of the old grid.
void TerrainData::SetAlphamapResolution(int cells) {
    alphaResolution = std::clamp(cells, MIN_ALPHAMAP_RESOLUTION, MAX_ALPHAMAP_RESOLUTION);
    ResetAlphas();
    colors.clear();
    layoutChanged.Raise();
}

void TerrainData::ResetAlphas() {
    // A fresh vector: assign would keep the capacity of a larger map (4 MB for the default 512 cells and
    // four layers) after a tile shrinks its maps.
    alphas = std::vector<float>(static_cast<std::size_t>(alphaResolution) * alphaResolution * layerCount, 0.0f);
    // Gives the first layer full weight in every cell; with three layers this writes indices 0, 3,
    // 6 and so on. The loop relies on layerCount being at least 1, since a step of zero would
    // never end.
    for (std::size_t i = 0; i < alphas.size(); i += static_cast<std::size_t>(layerCount)) alphas[i] = 1.0f;
}

AlphaGrid TerrainData::GetAlphamaps(int xBase, int yBase, int width, int height) const {
    if (!Inside(xBase, yBase, width, height, alphaResolution)) {
        Log::Error("TerrainData '" + name + "': GetAlphamaps of a " + BlockText(xBase, yBase, width, height) +
                   " reaches outside the " + std::to_string(alphaResolution) + " x " +
                   std::to_string(alphaResolution) + " alpha maps");
        return {};
    }
    AlphaGrid out(width, height, layerCount);
    // A cell's layer weights lie next to each other, so a row is width * layerCount floats and one
    // copy takes all layers.
    const std::size_t row = static_cast<std::size_t>(width) * layerCount;
    for (int r = 0; r < height; ++r)
        std::copy_n(&alphas[(static_cast<std::size_t>(yBase + r) * alphaResolution + xBase) * layerCount], row,
                    &out.values[static_cast<std::size_t>(r) * row]);
    return out;
}

bool TerrainData::SetAlphamaps(int xBase, int yBase, const AlphaGrid& block) {
    const std::string what = "TerrainData '" + name + "': SetAlphamaps of a " +
                             BlockText(xBase, yBase, block.width, block.height);
    if (block.layers != layerCount) {
        Log::Error(what + " with " + std::to_string(block.layers) + " layers; the maps have " +
                   std::to_string(layerCount));
        return false;
    }
    if (!BlockIsWritable(what, xBase, yBase, block.width, block.height, static_cast<std::size_t>(layerCount),
                         block.values, alphaResolution, "alpha maps", "weights"))
        return false;
    Changed changed;
    for (int r = 0; r < block.height; ++r)
        for (int c = 0; c < block.width; ++c)
            for (int l = 0; l < layerCount; ++l) {
                float& a = alphas[(static_cast<std::size_t>(yBase + r) * alphaResolution + xBase + c) * layerCount + l];
                const float v = Math::Clamp01(block(r, c, l));
                // The rectangle counts cells, not floats, so several changed layers in one cell
                // add the same point. Weights are clamped one by one and not rescaled to sum to 1.
                if (a != v) changed.Add(xBase + c, yBase + r);
                a = v;
            }
    if (changed.any()) alphamapsChanged.Raise(changed.rect());
    return true;
}

bool TerrainData::SetTerrainLayers(std::vector<TerrainLayer> value) {
    if (value.size() > MAX_LAYERS) {
        Log::Error("TerrainData '" + name + "': " + std::to_string(value.size()) + " layers given, at most " +
                   std::to_string(MAX_LAYERS) + " are drawn");
        return false;
    }
    // An empty layer list still keeps one weight per cell, so the maps never become empty.
    const int newCount = std::max(1, static_cast<int>(value.size()));
    if (newCount != layerCount) {
        // The weights are interleaved, so another layer count moves every cell. Going from 2 to 3
        // layers, cell 5 moves from indices 10 and 11 to 15 and 16, and index 17 starts at 0;
        // going down drops the last layers' weights.
        std::vector<float> kept(static_cast<std::size_t>(alphaResolution) * alphaResolution * newCount, 0.0f);
        for (std::size_t cell = 0; cell < static_cast<std::size_t>(alphaResolution) * alphaResolution; ++cell)
            for (int l = 0; l < std::min(newCount, layerCount); ++l)
                kept[cell * newCount + l] = alphas[cell * layerCount + l];
        alphas = std::move(kept);
        // Changed only after the copy, which still needs the old count as its stride.
        layerCount = newCount;
    }
    layers = std::move(value);
    layoutChanged.Raise();
    return true;
}

void TerrainData::SetTreePrototypes(std::vector<TreePrototype> value) {
    // Trees naming a kind that is gone are kept (a later list may bring it back) and not drawn.
    prototypes = std::move(value);
    layoutChanged.Raise();
}

// One bad entry refuses the whole list. Prototypes must therefore be set before the trees that
// name them; position.y is not checked.
bool TerrainData::ValidTrees(const std::vector<TreeInstance>& value) const {
    for (const TreeInstance& t : value)
        if (t.prototypeIndex < 0 || t.prototypeIndex >= static_cast<int>(prototypes.size()) ||
            !std::isfinite(t.position.x) || !std::isfinite(t.position.z)) {
            Log::Error("TerrainData '" + name + "': a tree names prototype " + std::to_string(t.prototypeIndex) +
                       " of " + std::to_string(prototypes.size()) + " or has no finite position");
            return false;
        }
    return true;
}

bool TerrainData::SetTreeInstances(std::vector<TreeInstance> value) {
    if (!ValidTrees(value)) return false;
    trees = std::move(value);
    treesChanged.Raise();
    return true;
}

// Raises treesChanged for each tree added; SetTreeInstances raises it once for a whole list.
bool TerrainData::AddTreeInstance(const TreeInstance& tree) {
    if (!ValidTrees({tree})) return false;
    trees.push_back(tree);
    treesChanged.Raise();
    return true;
}

}  // namespace engine
