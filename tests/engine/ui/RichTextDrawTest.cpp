#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "engine/render/GlApi.h"
#include "engine/render/OffscreenContext.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/gl/UiGlRenderer.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace engine::test {
namespace {

constexpr int W = 800, H = 600;

// Rich labels drawn through the GL back end: colour, weight and size tags must show in the pixels.
class RichTextDrawTest : public UiTestWorld {
  protected:
    RichText* Label(const char* name, const std::string& text, Vec2 at, Vec2 size = {360, 60}) {
        RichText* label = UiFactory::CreateRichText(name, canvas, text, 28, TextAnchor::UpperLeft,
                                                    {0.92f, 0.92f, 0.92f, 1});
        RectTransform& r = label->rectTransform();
        r.SetAnchors({0, 1}, {0, 1});
        r.SetPivot({0, 1});
        r.SetSizeDelta(size);
        r.SetAnchoredPosition(at);
        return label;
    }
    // Pixels of a label's rectangle (canvas units are screen pixels here) that pass the test.
    template <class F>
    int Count(const RichText& label, F test) const {
        Vec3 c[4];
        label.rectTransform().GetWorldCorners(c);
        int n = 0;
        for (int y = static_cast<int>(c[0].y); y < static_cast<int>(c[2].y); ++y)
            for (int x = static_cast<int>(c[0].x); x < static_cast<int>(c[2].x); ++x) {
                const unsigned char* p = &px[(y * W + x) * 4];
                n += test(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f);
            }
        return n;
    }

    GameObject* canvas = nullptr;
    std::vector<unsigned char> px;
};

TEST_F(RichTextDrawTest, TagsShowInTheDrawnPixels) {
    std::string error;
    auto context = OffscreenContext::Create(W, H, false, &error);
    if (!context) GTEST_SKIP() << "no EGL context here: " << error;
    ASSERT_TRUE(context->MakeCurrent());
    canvas = MakeCanvas();
    RichText* plain = Label("Plain", "Fuel can", {20, -20});
    RichText* bold = Label("Bold", "<b>Fuel can</b>", {420, -20});
    RichText* red = Label("Red", "<color=red>Fuel</color> can", {20, -100});
    RichText* big = Label("Big", "<size=48>Fuel can</size>", {420, -100}, {360, 80});
    Label("Italic", "<i>Night run</i> after dark", {20, -200});
    Label("Mixed", "<b>Full tank</b> <color=#ffa500>ten</color> <i>units</i> <u>as text</u>", {20, -280},
          {760, 60});
    Label("Nested", "<size=20><color=lime><b>bold <i>and italic</i></b></color> then plain</size>",
          {20, -360}, {760, 60});
    world.Step(1.0f / 60);

    GLuint fbo = 0, colour = 0;
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, W, H);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glClearColor(0.08f, 0.09f, 0.12f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    UiGlRenderer gl;
    ASSERT_TRUE(gl.Init(context->gles()));
    gl.Draw(UiSystem::Current().BuildDrawList());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    px.resize(W * H * 4);
    glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, px.data());

    std::vector<unsigned char> flipped(px.size());
    for (int y = 0; y < H; ++y)
        std::copy_n(px.begin() + y * W * 4, W * 4, flipped.begin() + (H - 1 - y) * W * 4);
    ASSERT_TRUE(stbi_write_png("rich_text.png", W, H, 4, flipped.data(), W * 4));
    std::printf("screenshot: %s/rich_text.png\n", std::getenv("PWD") ? std::getenv("PWD") : ".");

    auto lit = [](float r, float g, float b) { return r > 0.5f && g > 0.5f && b > 0.5f; };
    auto reddish = [](float r, float g, float b) { return r > 0.6f && g < 0.3f && b < 0.3f; };
    const int plainInk = Count(*plain, lit);
    EXPECT_GT(plainInk, 150);
    EXPECT_GT(Count(*bold, lit), plainInk * 13 / 10);
    EXPECT_EQ(Count(*plain, reddish), 0);
    EXPECT_GT(Count(*red, reddish), 60);
    EXPECT_LT(Count(*red, lit), plainInk);  // "can" is still the label's own colour
    EXPECT_GT(Count(*big, lit), plainInk * 2);
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &colour);
}

}  // namespace
}  // namespace engine::test
