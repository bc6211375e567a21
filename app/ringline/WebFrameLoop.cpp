#include "app/ringline/WebFrameLoop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include "app/ringline/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/BrowserTouchInput.h"
#include "engine/prefs/Prefs.h"

// The page (and its tests) can see that frames run: none while the page is hidden.
EM_JS(void, ringline_frame_done, (double frames), { Module.ringlineFrames = frames; });

namespace ringline {
namespace {

struct PageRun {
    std::unique_ptr<engine::World> world;
    std::unique_ptr<WindowInputBridge> bridge;
    std::unique_ptr<FrameLoop> loop;
};

PageRun& Run() {
    static PageRun run;
    return run;
}

void Frame() {
    PageRun& run = Run();
    if (run.loop->Step()) {
        ringline_frame_done(static_cast<double>(run.loop->frames()));
        return;
    }
    emscripten_cancel_main_loop();
    run.world->Quit();
    engine::Prefs::Save();
    engine::Log::Info("ringline: stopped after " + std::to_string(run.loop->frames()) + " frames");
    run.bridge.reset();
}

}  // namespace

void WebFrameLoop::Start(std::unique_ptr<engine::World> world, std::unique_ptr<WindowInputBridge> bridge,
                         const AppOptions& options) {
    PageRun& run = Run();
    run.world = std::move(world);
    run.bridge = std::move(bridge);
    run.loop = std::make_unique<FrameLoop>(*run.world, options, false);
    engine::BrowserTouchInput::Install();
    // 0: at the browser's animation frame rate; no simulated infinite loop, so Run returns normally.
    emscripten_set_main_loop(Frame, 0, 0);
}

}  // namespace ringline
#endif
