#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "content/uidemo/UiDemoController.h"
#include "content/uidemo/UiDemoScene.h"
#include "engine/render/GlApi.h"
#include "engine/render/OffscreenContext.h"
#include "engine/ui/DevPanelSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/gl/UiGlRenderer.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace engine::test {
namespace {

class DemoSceneTest : public UiTestWorld {
  protected:
    void SetUp() override {
        UiTestWorld::SetUp();
        Screen::width = 1280;
        Screen::height = 720;
        canvas = content::UiDemoScene::Build();
        controller = canvas->GetComponent<content::UiDemoController>();
        world.Step(1.0f / 60);
    }
    Vec2 CentreOf(const char* path) const {
        Transform* t = canvas->transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        Vec3 c[4];
        t->gameObject().GetComponent<RectTransform>()->GetWorldCorners(c);
        return Vec2(c[0] + c[2]) * 0.5f;
    }
    Text* Label(const char* path) const {
        return canvas->transform().Find(path)->gameObject().GetComponent<Text>();
    }
    void Send(PointerEvent::Kind kind, Vec2 at) {
        EventSystem::Current().Submit({kind, PointerEventData::MOUSE_LEFT, at, {}});
        world.Step(1.0f / 60);
    }

    GameObject* canvas = nullptr;
    content::UiDemoController* controller = nullptr;
};

TEST_F(DemoSceneTest, WorksThroughInjectedPointerEvents) {
    const char* clicks = "ControlsPanel/ClicksLabel";
    EXPECT_EQ(Label(clicks)->text, "Clicks: 0");
    Vec2 clickMe = CentreOf("ControlsPanel/Buttons/ButtonClickMe");
    for (int i = 0; i < 3; ++i) {
        Send(PointerEvent::Kind::Down, clickMe);
        Send(PointerEvent::Kind::Up, clickMe);
    }
    EXPECT_EQ(Label(clicks)->text, "Clicks: 3");
    Vec2 reset = CentreOf("ControlsPanel/Buttons/ButtonReset");
    Send(PointerEvent::Kind::Down, reset);
    Send(PointerEvent::Kind::Up, reset);
    EXPECT_EQ(Label(clicks)->text, "Clicks: 0");

    // The slider, its label, the bar and the needle move together.
    Vec3 c[4];
    canvas->transform()
        .Find("ControlsPanel/sliderThrottle/Handle Slide Area")
        ->gameObject()
        .GetComponent<RectTransform>()
        ->GetWorldCorners(c);
    Vec2 at75{c[0].x + (c[2].x - c[0].x) * 0.75f, (c[0].y + c[2].y) * 0.5f};
    Send(PointerEvent::Kind::Down, at75);
    Send(PointerEvent::Kind::Up, at75);
    EXPECT_NEAR(controller->slider->value(), 0.75f, 0.01f);
    EXPECT_EQ(Label("ControlsPanel/ValueLabel")->text, "Throttle 75%");
    EXPECT_NEAR(controller->bar->fillAmount(), 0.75f, 0.01f);
    EXPECT_NEAR(controller->needle->transform().localEulerAngles().z,
                360.0f + 225.0f - 270.0f * 0.75f - 90.0f, 1.0f);

    // An entry of the strip, then the strip dragged sideways.
    Vec2 third = CentreOf("Strip/Viewport/Content/Entry3");
    Send(PointerEvent::Kind::Down, third);
    Send(PointerEvent::Kind::Up, third);
    EXPECT_EQ(Label("SelectedLabel")->text, "Selected: Station 3");
    auto* strip = canvas->transform().Find("Strip")->gameObject().GetComponent<ScrollRect>();
    strip->inertia = false;
    Send(PointerEvent::Kind::Down, third);
    Send(PointerEvent::Kind::Move, third + Vec2(-200, 0));
    Send(PointerEvent::Kind::Move, third + Vec2(-400, 0));
    Send(PointerEvent::Kind::Up, third + Vec2(-400, 0));
    EXPECT_EQ(Label("SelectedLabel")->text, "Selected: Station 3");  // a drag is no click
    EXPECT_LT(CentreOf("Strip/Viewport/Content/Entry3").x, third.x - 250);
}

TEST_F(DemoSceneTest, DeveloperPanelButtonsTakeTheirClicks) {
    World::Current().Get<DevPanelSystem>();
    world.Step(1.0f / 60);
    ASSERT_EQ(World::Current().Get<DevPanelSystem>().windows().size(), 1u);
    // The panel's button: area at (992, 12), padding 8, two 16-pixel labels with 6 between, then the button.
    Vec2 button{1280 - 292 + 140, 720 - 80};
    EXPECT_TRUE(World::Current().Get<DevPanelSystem>().IsOverPanel(button));
    Send(PointerEvent::Kind::Move, button);
    Send(PointerEvent::Kind::Down, button);
    Send(PointerEvent::Kind::Up, button);
    world.Step(1.0f / 60);
    EXPECT_EQ(controller->clicks, 1);
    EXPECT_EQ(Label("ControlsPanel/ClicksLabel")->text, "Clicks: 1");
}

TEST_F(DemoSceneTest, OffscreenScreenshotShowsTheDemo) {
    std::string error;
    auto context = OffscreenContext::Create(1280, 720, false, &error);
    if (!context) GTEST_SKIP() << "no EGL context here: " << error;
    ASSERT_TRUE(context->MakeCurrent());
    GLuint fbo = 0, color = 0;
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 1280, 720);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    UiGlRenderer gl;
    ASSERT_TRUE(gl.Init(context->gles()));
    DevPanelSystem& panels = World::Current().Get<DevPanelSystem>();
    panels.drawsInRender = false;
    ASSERT_TRUE(panels.AttachGl(context->gles()));
    gl.Draw(UiSystem::Current().BuildDrawList());
    panels.RunFrame();
    EXPECT_GT(gl.lastDrawCalls(), 0);
    EXPECT_LT(gl.lastDrawCalls(), 40);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    std::vector<unsigned char> px(1280 * 720 * 4);
    glReadPixels(0, 0, 1280, 720, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // Rows come bottom first; the picture file wants the top first.
    std::vector<unsigned char> flipped(px.size());
    for (int y = 0; y < 720; ++y)
        std::copy_n(px.begin() + y * 1280 * 4, 1280 * 4, flipped.begin() + (719 - y) * 1280 * 4);
    ASSERT_TRUE(stbi_write_png("ui_demo.png", 1280, 720, 4, flipped.data(), 1280 * 4));
    std::printf("screenshot: %s/ui_demo.png (%d draw calls)\n", std::getenv("PWD") ? std::getenv("PWD") : ".",
                gl.lastDrawCalls());

    auto pixel = [&](Vec2 p) {
        const unsigned char* c = &px[(static_cast<int>(p.y) * 1280 + static_cast<int>(p.x)) * 4];
        return Vec4(c[0], c[1], c[2], c[3]) / 255.0f;
    };
    Vec4 background = pixel({20, 360});
    EXPECT_NEAR(background.x, 0.07f, 0.02f);
    EXPECT_NEAR(background.z, 0.11f, 0.02f);
    Vec4 button = pixel(CentreOf("ControlsPanel/Buttons/ButtonClickMe") + Vec2(-70, 0));
    EXPECT_GT(button.z, button.x + 0.2f);  // blue face
    // The title is light text: count its bright pixels.
    int bright = 0;
    for (int y = 640; y < 700; ++y)
        for (int x = 400; x < 880; ++x)
            bright += pixel({static_cast<float>(x), static_cast<float>(y)}).x > 0.8f;
    EXPECT_GT(bright, 1500);
    // The developer panel covers the top-right corner with its own backdrop.
    Vec4 panel = pixel({1280 - 30, 720 - 120});
    EXPECT_NE(panel, background);
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &color);
}

}  // namespace
}  // namespace engine::test
