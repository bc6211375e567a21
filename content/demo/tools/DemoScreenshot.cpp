// demo_screenshot [--out shot.png] [--frames N] [--size WxH] [--window] [--objects N] [--samples N]
// Builds the demo scene, renders N frames offscreen (or in a window) and writes the last one as a PNG.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "content/demo/DemoScene.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"

int main(int argc, char** argv) {
    std::string out = "demo.png";
    int frames = 3, width = 1280, height = 720, samples = -1;
    bool window = false;
    content::DemoScene::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--out" && hasValue) {
            out = argv[++i];
        } else if (a == "--frames" && hasValue) {
            frames = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--size" && hasValue && std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2) {
            ++i;
        } else if (a == "--objects" && hasValue) {
            options.objects = std::max(0, std::atoi(argv[++i]));
        } else if (a == "--samples" && hasValue) {
            samples = std::atoi(argv[++i]);
        } else if (a == "--window") {
            window = true;
        } else {
            std::fprintf(stderr,
                         "usage: demo_screenshot [--out shot.png] [--frames N] [--size WxH] [--window] "
                         "[--objects N] [--samples N]\n");
            return 2;
        }
    }

    engine::World world;
    auto& render = world.Get<engine::RenderSystem>();
    engine::RenderOptions ro;
    ro.samples = samples;
    ro.title = "Ringline demo";
    if (!render.Init(window ? engine::RenderBackend::Window : engine::RenderBackend::Offscreen, width, height,
                     ro))
        return 1;
    content::DemoScene::Build(options);
    world.RunFrames(frames, 1.0f / 60.0f);
    const auto& s = render.stats();
    engine::Log::Info("demo: " + std::to_string(s.drawCalls) + " draw calls, " + std::to_string(s.triangles) +
                      " triangles, " + std::to_string(s.visibleRenderers) + " visible, " +
                      std::to_string(s.culledRenderers) + " culled");
    return engine::ScreenCapture::Save(out) ? 0 : 1;
}
