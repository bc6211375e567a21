#include <gtest/gtest.h>

#include "content/world/WorldPreviewScene.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scenes/SceneManager.h"

namespace content::test {
namespace {

// The preview scene from Station01: sky above the horizon, the platform and the track below, in the
// world's colours rather than the clear colour.
TEST(WorldPreviewScreenshotTest, ShowsSkyOverTheStationAndTheLand) {
    engine::World world;
    auto& render = world.Get<engine::RenderSystem>();
    engine::RenderOptions options;
    options.samples = 0;
    if (!render.Init(engine::RenderBackend::Offscreen, 640, 360, options))
        GTEST_SKIP() << "EGL offscreen rendering cannot start on this machine";
    WorldPreviewScene::Register();
    engine::SceneManager::LoadScene(WorldPreviewScene::SCENE_NAME);
    world.RunFrames(3, 1.0f / 30);
    const std::optional<engine::PixelImage> shot = engine::ScreenCapture::Capture();
    ASSERT_TRUE(shot.has_value());
    int sky = 0, land = 0;
    for (int x = 0; x < shot->width; x += 8) {
        const engine::Vec4 top = shot->Pixel(x, 20), bottom = shot->Pixel(x, shot->height - 20);
        sky += top.z > top.x && top.z > 0.6f ? 1 : 0;
        // Green land, grey concrete or ballast: anything but blue.
        land += bottom.z < std::max(bottom.x, bottom.y) + 0.05f ? 1 : 0;
    }
    const int samples = shot->width / 8;
    EXPECT_GT(sky, samples * 9 / 10);
    EXPECT_GT(land, samples * 9 / 10);
}

}  // namespace
}  // namespace content::test
