#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "OffscreenScene.h"
#include "engine/platform/Screen.h"
#include "engine/render/Window.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace engine::test {
namespace {

// Runs only with a display (a desktop, or Xvfb as in PLATFORM-NOTES); CI covers GL through the offscreen
// tests.
class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: the window back end needs an X server";
        RenderSettings::Reset();
        Screen::fullScreen = false;
        RenderOptions options;
        options.samples = 0;
        options.vsync = 0;
        if (!render.Init(RenderBackend::Window, 160, 120, options)) GTEST_SKIP() << "no GL 3.3 window here";
    }
    void TearDown() override { Screen::fullScreen = false; }
    World world;
    RenderSystem& render = world.Get<RenderSystem>();
};

TEST_F(WindowTest, DrawsPresentsAndFollowsResizeAndFullScreen) {
    ASSERT_NE(render.window(), nullptr);
    EXPECT_EQ(Screen::width, 160);
    EXPECT_EQ(Screen::height, 120);
    GameObject* cam = GameObject::Create("Cam");
    cam->AddComponent<Camera>()->clearFlags = Camera::ClearFlags::SolidColor;
    GameObject* box = GameObject::Create("Box");
    box->transform().SetPosition({0, 0, 5});
    auto mat = Material::Create({1, 0, 0, 1});
    mat->shading = Material::Shading::Unlit;
    box->AddComponent<MeshRenderer>(MeshFactory::Shared(MeshFactory::Primitive::Cube), mat);
    world.Step(1.0f / 60.0f);
    std::optional<PixelImage> img = ScreenCapture::Capture();
    ASSERT_TRUE(img.has_value());
    EXPECT_THAT(img->Center(), ColorNear(Vec4(1, 0, 0, 1), 0.02f));

    std::vector<std::pair<int, int>> sizes;
    render.window()->resize.Add([&](int w, int h) { sizes.emplace_back(w, h); });
    glfwSetWindowSize(render.window()->handle(), 200, 100);
    for (int i = 0; i < 20 && Screen::width != 200; ++i) world.Step(1.0f / 60.0f);
    EXPECT_EQ(Screen::width, 200);
    EXPECT_EQ(Screen::height, 100);
    EXPECT_FALSE(sizes.empty());
    world.Step(1.0f / 60.0f);
    img = ScreenCapture::Capture();
    ASSERT_TRUE(img.has_value());
    EXPECT_EQ(img->width, 200);

    Screen::fullScreen = true;
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(render.window()->fullScreen());
    Screen::fullScreen = false;
    world.Step(1.0f / 60.0f);
    EXPECT_FALSE(render.window()->fullScreen());
}

}  // namespace
}  // namespace engine::test
