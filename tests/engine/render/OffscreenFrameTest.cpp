// Offscreen frames are finished like presented ones: without that the driver's queue (and memory) grows
// with every frame.
#include "OffscreenScene.h"

namespace engine::test {
namespace {

using OffscreenFrameTest = OffscreenScene;

TEST_F(OffscreenFrameTest, EveryPresentedFrameIsFinishedWithAtMostOneInFlight) {
    Box({0, 0, 5}, Unlit({1, 0, 0, 1}));
    EXPECT_EQ(render.framesFinished(), 0u);
    for (int i = 1; i <= 5; ++i) {
        world.Step(1.0f / 60.0f);
        EXPECT_EQ(render.framesRendered(), static_cast<std::uint64_t>(i));
        EXPECT_EQ(render.framesFinished(), static_cast<std::uint64_t>(i - 1)) << "after frame " << i;
    }
}

}  // namespace
}  // namespace engine::test
