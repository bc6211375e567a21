// A small fixed-seed random generator for content built in code: the same seed gives the same world on
// every machine and compiler, so screenshots and tests compare.
#pragma once

#include <cstdint>

namespace engine {

struct Lcg {
    std::uint32_t state;
    // In [0, 1).
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

}  // namespace engine
