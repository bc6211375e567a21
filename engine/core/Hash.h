// A well-mixed 32-bit integer hash, for noise and scatter that come out the same on every run.
#pragma once

#include <cstdint>

namespace engine {

struct Hash {
    static std::uint32_t Mix(std::uint32_t v) {
        v ^= v >> 16;
        v *= 0x7feb352du;
        v ^= v >> 15;
        v *= 0x846ca68bu;
        v ^= v >> 16;
        return v;
    }
};

}  // namespace engine
