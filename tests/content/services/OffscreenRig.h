// Offscreen drawing on top of a content rig: a 1280x720 EGL frame with the UI hook, skipped where EGL
// cannot start, and a pixel counter over screen boxes (top-left origin).
#pragma once

#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "engine/render/PixelImage.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/gl/UiRenderHook.h"

namespace content::test {

template <class Rig>
class OffscreenRig : public Rig {
  protected:
    static constexpr int WIDTH = 1280;
    static constexpr int HEIGHT = 720;

    void SetUp() override {
        engine::Screen::width = WIDTH;
        engine::Screen::height = HEIGHT;
        engine::RenderOptions options;
        options.samples = 0;
        if (!render.Init(engine::RenderBackend::Offscreen, WIDTH, HEIGHT, options))
            GTEST_SKIP() << "EGL offscreen rendering cannot start on this machine";
        ASSERT_TRUE(engine::UiRenderHook::Install());
    }
    template <class F>
    static int Count(const engine::PixelImage& image, int x0, int y0, int x1, int y1, F&& test) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(image.Pixel(x, y)) ? 1 : 0;
        return n;
    }

    engine::RenderSystem& render = this->world.template Get<engine::RenderSystem>();
};

}  // namespace content::test
