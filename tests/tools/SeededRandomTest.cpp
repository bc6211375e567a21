#include <gtest/gtest.h>

#include <array>

#include "tools/mission_generator/SeededRandom.h"

namespace ringline::test {
namespace {

TEST(SeededRandomTest, TheSameSeedGivesTheSameDrawsAndOtherSeedsDiffer) {
    SeededRandom a(808), b(808), c(809);
    int differ = 0;
    for (int i = 0; i < 100; ++i) {
        const std::uint32_t x = a.NextUInt();
        EXPECT_EQ(x, b.NextUInt());
        differ += x != c.NextUInt();
    }
    EXPECT_GT(differ, 95);
    a.Seed(808);
    b.Seed(808);
    EXPECT_EQ(a.Range(0, 12), b.Range(0, 12));
}

TEST(SeededRandomTest, RangesAreHalfOpenAndValuesClosedAndBothCoverTheirSpan) {
    SeededRandom random(-5);
    std::array<int, 12> seen{};
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < 24000; ++i) {
        const int s = random.Range(0, 12);
        ASSERT_GE(s, 0);
        ASSERT_LT(s, 12);
        ++seen[s];
        const float u = random.Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        lowest = std::min(lowest, u);
        highest = std::max(highest, u);
    }
    for (int count : seen) {
        EXPECT_GT(count, 1700);
        EXPECT_LT(count, 2300);
    }
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(7, 3), 7);
    const int wide = random.Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}

}  // namespace
}  // namespace ringline::test
