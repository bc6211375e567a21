// A small seeded pseudo-random source with fixed, documented arithmetic (xoshiro128** seeded by
// splitmix64), so a seed yields the same draws on every compiler and machine. The mission generator
// draws from it; the shipped mission files depend on its exact sequence.
#pragma once

#include <array>
#include <cstdint>

namespace ringline {

class SeededRandom {
  public:
    explicit SeededRandom(std::int32_t seed = 0) { Seed(seed); }

    void Seed(std::int32_t seed);
    std::uint32_t NextUInt();
    // Uniform on [minInclusive, maxExclusive); minInclusive when the range is empty.
    std::int32_t Range(std::int32_t minInclusive, std::int32_t maxExclusive);
    // Uniform on the closed interval [0, 1], in steps of 1 / (2^24 - 1).
    float Value();

  private:
    std::array<std::uint32_t, 4> state{};
};

}  // namespace ringline
