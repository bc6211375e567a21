// Blocks of terrain samples handed in and out of TerrainData: heights (one value a cell) and
// alpha maps (one weight per layer a cell). Rows run along +Z, columns along +X.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// A block of rows × columns heights, normalised 0..1; (row, column) reads [row * width + column].
struct HeightGrid {
    int width = 0;   // columns (x)
    int height = 0;  // rows (z)
    std::vector<float> values;

    HeightGrid() = default;
    HeightGrid(int w, int h, float fill = 0.0f)
        : width(w), height(h), values(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {}
    float& operator()(int row, int column) { return values[static_cast<std::size_t>(row) * width + column]; }
    float operator()(int row, int column) const { return values[static_cast<std::size_t>(row) * width + column]; }
    bool empty() const { return values.empty(); }
};

// A block of rows × columns × layers weights; each cell's weights normally add up to 1.
struct AlphaGrid {
    int width = 0;
    int height = 0;
    int layers = 0;
    std::vector<float> values;

    AlphaGrid() = default;
    AlphaGrid(int w, int h, int l, float fill = 0.0f)
        : width(w), height(h), layers(l), values(static_cast<std::size_t>(w) * h * l, fill) {}
    float& operator()(int row, int column, int layer) {
        return values[(static_cast<std::size_t>(row) * width + column) * layers + layer];
    }
    float operator()(int row, int column, int layer) const {
        return values[(static_cast<std::size_t>(row) * width + column) * layers + layer];
    }
    bool empty() const { return values.empty(); }
};

// A rectangle of samples or cells: columns x .. x + width - 1, rows y .. y + height - 1.
struct GridRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

}  // namespace engine
