#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "TestSceneRig.h"
#include "tests/content/services/OffscreenRig.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Image.h"
#include "engine/ui/gl/UiRenderHook.h"
#include "services/ui/VaroMenuItemCatalogue.h"

namespace content::test {
namespace {

using VaroToolsTestSceneScreenshotTest = OffscreenRig<TestSceneRig>;

TEST_F(VaroToolsTestSceneScreenshotTest, ReadySceneShowsGreenLampsButtonsListAndCube) {
    ringline::VaroToolsTest* test = OpenTestScene();
    ASSERT_NE(test, nullptr);
    for (int i = 0; i < 400 && test->rewardedButton->color != ringline::VaroToolsTest::LAMP_READY; ++i)
        world.Step(0.05f);
    ASSERT_EQ(test->rewardedButton->color, ringline::VaroToolsTest::LAMP_READY);
    world.Step(0.05f);

    const std::optional<engine::PixelImage> shot = engine::ScreenCapture::Capture();
    ASSERT_TRUE(shot.has_value());
    engine::ScreenCapture::WritePng(*shot, "varo_tools_test_scene.png");
    std::printf("screenshot: %s/varo_tools_test_scene.png\n", std::getenv("PWD") ? std::getenv("PWD") : ".");

    // Lamps: three green discs in a row above the middle, 130 units apart.
    auto green = [](engine::Vec4 c) { return c.y > 0.8f && c.x < 0.3f && c.z < 0.3f; };
    for (int i = 0; i < 3; ++i) {
        const int x = WIDTH / 2 + (i - 1) * 130;
        EXPECT_GT(Count(*shot, x - 15, HEIGHT / 2 - 250, x + 15, HEIGHT / 2 - 220, green), 400) << i;
    }
    // The orange cube in the middle.
    auto orange = [](engine::Vec4 c) { return c.x > 0.4f && c.x > c.z * 2.0f && c.y > c.z; };
    EXPECT_GT(Count(*shot, WIDTH / 2 - 80, HEIGHT / 2 - 80, WIDTH / 2 + 80, HEIGHT / 2 + 80, orange), 4000);
    // Light label text on the button panel and in the item list.
    auto bright = [](engine::Vec4 c) { return c.x > 0.75f && c.y > 0.75f && c.z > 0.75f; };
    EXPECT_GT(Count(*shot, 20, 150, 420, 650, bright), 1500);
    EXPECT_GT(Count(*shot, 880, 250, 1260, 650, bright), 600);
    // The highlighted first item's orange frame.
    EXPECT_GT(Count(*shot, 880, 230, 1260, 330, orange), 200);
}

}  // namespace
}  // namespace content::test
