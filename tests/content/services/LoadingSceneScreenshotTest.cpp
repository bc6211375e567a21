#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "ServiceContentRig.h"
#include "content/services/LoadingScene.h"
#include "engine/platform/QualitySettings.h"
#include "tests/content/services/OffscreenRig.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/gl/UiRenderHook.h"

namespace content::test {
namespace {

using LoadingSceneScreenshotTest = OffscreenRig<ServiceContentRig>;

TEST_F(LoadingSceneScreenshotTest, MidLoadShowsTheBarItsPercentageAndTheVersionLine) {
    engine::QualitySettings::SetQualityLevel(3, true);
    engine::SceneManager::LoadScene(LoadingScene::NAME);
    world.Step(1.0f / 30);
    auto* loading = engine::GameObject::FindObjectOfType<ringline::VaroLoadingScene>();
    ASSERT_NE(loading, nullptr);
    // Frames until the bar is about half full, before the load activates.
    for (int i = 0; i < 60 && loading->imageBar->fillAmount() < 0.4f; ++i) world.Step(1.0f / 30);
    const float fill = loading->imageBar->fillAmount();
    ASSERT_GT(fill, 0.3f);
    ASSERT_LT(fill, 0.8f);
    ASSERT_EQ(ActiveScene(), LoadingScene::NAME);

    const std::optional<engine::PixelImage> shot = engine::ScreenCapture::Capture();
    ASSERT_TRUE(shot.has_value());
    engine::ScreenCapture::WritePng(*shot, "loading_scene.png");
    std::printf("screenshot: %s/loading_scene.png at %s, %s\n", std::getenv("PWD") ? std::getenv("PWD") : ".",
                loading->percentage->text.c_str(), loading->versionText->text.c_str());

    // The bar: centred, 150 units below the middle, filled from the left up to the progress.
    const int barY = HEIGHT / 2 - static_cast<int>(LoadingScene::BAR_Y);
    const int barLeft = (WIDTH - static_cast<int>(LoadingScene::BAR_WIDTH)) / 2;
    const int filledTo = barLeft + static_cast<int>(LoadingScene::BAR_WIDTH * fill);
    auto orange = [](engine::Vec4 c) { return c.x > 0.8f && c.y > 0.45f && c.y < 0.8f && c.z < 0.35f; };
    EXPECT_TRUE(orange(shot->Pixel(barLeft + 20, barY)));
    EXPECT_TRUE(orange(shot->Pixel(filledTo - 20, barY)));
    EXPECT_FALSE(orange(shot->Pixel(filledTo + 20, barY)));
    EXPECT_FALSE(orange(shot->Pixel(barLeft + static_cast<int>(LoadingScene::BAR_WIDTH) - 20, barY)));
    // The unfilled track is lighter than the background around it.
    EXPECT_GT(shot->Pixel(filledTo + 20, barY).z, shot->Pixel(20, barY).z + 0.05f);

    auto bright = [](engine::Vec4 c) { return c.x > 0.7f && c.y > 0.7f && c.z > 0.7f; };
    auto lit = [](engine::Vec4 c) { return c.x > 0.4f; };
    // Percentage under the bar, version line in the lower right corner, title above the middle.
    EXPECT_GT(Count(*shot, 560, barY + 24, 720, barY + 64, bright), 40);
    EXPECT_GT(Count(*shot, WIDTH - 300, HEIGHT - 50, WIDTH - 10, HEIGHT - 10, lit), 40);
    EXPECT_GT(Count(*shot, 400, 240, 880, 360, bright), 400);
    // Nothing but the background in a corner.
    EXPECT_EQ(Count(*shot, 0, 0, 200, 100, lit), 0);
}

}  // namespace
}  // namespace content::test
