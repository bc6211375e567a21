// Pixels read back from a frame: RGBA8, rows from the top. Screenshots and tests use it.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    // x from the left, y from the top; components 0..1.
    Vec4 Pixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return Vec4(0.0f);
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
    }
    Vec4 Center() const { return Pixel(width / 2, height / 2); }
    // GL reads rows from the bottom up; images keep them from the top.
    void FlipRows() {
        const std::size_t row = static_cast<std::size_t>(width) * 4;
        std::vector<std::uint8_t> tmp(row);
        for (int y = 0; y < height / 2; ++y) {
            std::uint8_t* a = &rgba[y * row];
            std::uint8_t* b = &rgba[(height - 1 - y) * row];
            std::memcpy(tmp.data(), a, row);
            std::memcpy(a, b, row);
            std::memcpy(b, tmp.data(), row);
        }
    }
};

}  // namespace engine
