#include "app/ringline/FrameLoop.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"

namespace {

ringline::AppOptions Fixed(std::optional<long> frames, std::optional<double> seconds = {}) {
    ringline::AppOptions o;
    o.headless = true;
    o.frames = frames;
    o.seconds = seconds;
    o.fixedFrameTime = 0.02;
    return o;
}

long RunToEnd(ringline::FrameLoop& loop, long cap = 1000) {
    long steps = 0;
    while (steps < cap && loop.Step()) ++steps;
    return steps;
}

}  // namespace

// The same frame runs under the desktop loop and the browser's callback: it must end the run itself.
TEST(FrameLoopTest, StopsAtTheFrameOrTimeLimitAndRunsNothingAfter) {
    struct Case {
        std::optional<long> frames;
        std::optional<double> seconds;
        long expected;
    };
    for (const Case& c : {Case{5, {}, 5}, Case{0, {}, 0}, Case{{}, 0.1, 5}}) {
        engine::World world;
        ringline::FrameLoop loop(world, Fixed(c.frames, c.seconds), false);
        EXPECT_EQ(RunToEnd(loop), c.expected);
        EXPECT_EQ(loop.frames(), c.expected);
        EXPECT_NEAR(engine::Time::time, 0.02 * c.expected, 1e-4);
        EXPECT_FALSE(loop.Step());
        EXPECT_EQ(loop.frames(), c.expected);
    }
}

TEST(FrameLoopTest, AQuitRequestEndsTheRunAfterItsFrame) {
    engine::World world;
    ringline::FrameLoop loop(world, Fixed({}), false);
    ASSERT_TRUE(loop.Step());
    engine::Application::Quit();
    EXPECT_FALSE(loop.Step());
    EXPECT_EQ(loop.frames(), 1);
    engine::Application::ClearQuitRequest();
}
