// A small seeded noise generator for the clip synthesiser: the same seed gives the same clip on every
// platform, unlike the standard distributions.
#pragma once

#include <cstdint>

namespace engine {

class WhiteNoise {
  public:
    explicit WhiteNoise(std::uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}

    // Uniform in [-1, 1).
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
    // Uniform in [lo, hi).
    float Range(float lo, float hi) { return lo + (Next() * 0.5f + 0.5f) * (hi - lo); }

  private:
    std::uint32_t state;
};

}  // namespace engine
