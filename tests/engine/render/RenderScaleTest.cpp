// The 3D scene drawn below the screen's resolution: scaled up it fills the screen and puts things where the
// full-size picture has them, overlays stay at full resolution, and boxes the overlays cover stay unshaded
// without the scaling pulling their unshaded pixels into what is seen.
#include <algorithm>

#include "engine/render/GlApi.h"
#include "tests/engine/render/OffscreenScene.h"

namespace engine::test {
namespace {

struct Extent {
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
};

Extent RedExtent(const PixelImage& img) {
    Extent e;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const Vec4 p = img.Pixel(x, y);
            if (p.x > 0.5f && p.z < 0.5f) {
                e.x0 = std::min(e.x0, x);
                e.y0 = std::min(e.y0, y);
                e.x1 = std::max(e.x1, x);
                e.y1 = std::max(e.y1, y);
            }
        }
    return e;
}

class RenderScaleTest : public OffscreenScene {
  protected:
    // Restarts the back end drawing the screen's cameras at `scale` of its size (on GLES 3, the web's GL,
    // when asked).
    bool Restart(float scale, bool gles = false) {
        RenderOptions options;
        options.samples = 0;
        options.renderScale = scale;
        options.gles = gles;
        return render.Init(RenderBackend::Offscreen, SIZE, SIZE, options);
    }
};

TEST_F(RenderScaleTest, ScaledSceneFillsTheScreenWithThingsWhereTheFullSizePictureHasThem) {
    Box({1.0f, 0.6f, 6.0f}, Unlit(RED), 1.5f);
    const Extent full = RedExtent(Frame());
    ASSERT_GE(full.x1, 0) << "the box is not in the full-size picture";
    for (auto [scale, gles] : {std::pair{0.75f, false}, {0.5f, false}, {0.75f, true}}) {
        SCOPED_TRACE(testing::Message() << scale << (gles ? " GLES" : ""));
        ASSERT_TRUE(Restart(scale, gles));
        const PixelImage img = Frame();
        const Extent scaled = RedExtent(img);
        EXPECT_NEAR(scaled.x0, full.x0, 1);
        EXPECT_NEAR(scaled.x1, full.x1, 1);
        EXPECT_NEAR(scaled.y0, full.y0, 1);
        EXPECT_NEAR(scaled.y1, full.y1, 1);
        // Every corner is the camera's background: the scaled picture covers the whole screen.
        for (auto [x, y] : {std::pair{0, 0}, {SIZE - 1, 0}, {0, SIZE - 1}, {SIZE - 1, SIZE - 1}})
            EXPECT_THAT(img.Pixel(x, y), ColorNear(BACKGROUND, 0.02f)) << x << "," << y;
        // Screen points still name the full-size pixels.
        const Vec3 p = camera->WorldToScreenPoint({1.0f, 0.6f, 6.0f});
        EXPECT_THAT(img.Pixel(static_cast<int>(p.x), SIZE - 1 - static_cast<int>(p.y)), ColorNear(RED, 0.02f));
    }
}

TEST_F(RenderScaleTest, OverlaysDrawAtTheScreensResolution) {
    ASSERT_TRUE(Restart(0.5f));
    // One-pixel columns: scaled up with the scene they would smear into their neighbours.
    render.AddOverlay([] {
        glEnable(GL_SCISSOR_TEST);
        glClearColor(0, 1, 0, 1);
        for (int x = 0; x < SIZE; x += 2) {
            glScissor(x, 0, 1, SIZE);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);
    });
    const PixelImage img = Frame();
    for (int x = 0; x < SIZE; ++x)
        EXPECT_THAT(img.Pixel(x, SIZE / 2), ColorNear(x % 2 == 0 ? GREEN : BACKGROUND, 0.01f)) << "column " << x;
}

TEST_F(RenderScaleTest, CoveredBoxesAreScaledWithoutShowingTheirUnshadedPixels) {
    ASSERT_TRUE(Restart(0.75f));
    // The box fills the view; the overlay paints the left half opaquely and says so.
    Box({0, 0, 3}, Unlit(RED), 4.0f);
    const int half = SIZE / 2;
    render.SetCoverSource([half](int, int h, std::vector<PixelBox>& out) { out.push_back({0, 0, half, h}); });
    render.AddOverlay([half] {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, half, SIZE);
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    });
    const PixelImage img = Frame();
    EXPECT_GT(render.stats().coveredPixels, 0);
    for (int y = 0; y < SIZE; y += 7) {
        EXPECT_THAT(img.Pixel(half - 1, y), ColorNear(GREEN, 0.01f)) << "row " << y;
        for (int x = half; x < SIZE; ++x)
            EXPECT_THAT(img.Pixel(x, y), ColorNear(RED, 0.01f)) << x << "," << y;
    }
}

}  // namespace
}  // namespace engine::test
