// One pending height change of RaiseTerrain's path smoothing: the sample at column x, row z goes to the
// normalised height y (0 the terrain's base, 1 its full height).
#pragma once

#include <cstdint>

namespace ringline {

struct RaiseSmooth {
    std::int32_t x = 0;
    std::int32_t z = 0;
    float y = 0.0f;

    RaiseSmooth() = default;
    RaiseSmooth(std::int32_t x_, std::int32_t z_, float y_) : x(x_), z(z_), y(y_) {}
    bool operator==(const RaiseSmooth&) const = default;
};

}  // namespace ringline
