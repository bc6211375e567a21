#include "app/ringline/WebFrameLoop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include <string>
#include <vector>

#include "app/ringline/FrameLoop.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SynthClips.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/BrowserTouchInput.h"
#include "engine/prefs/Prefs.h"

// The page (and its tests) can see that frames run: none while the page is hidden.
EM_JS(void, ringline_frame_done, (double frames), {
    Module.ringlineFrames = frames;
    if (Module.ringlineFrame) Module.ringlineFrame(frames);
});

namespace ringline {
namespace {

struct PageRun {
    std::unique_ptr<engine::World> world;
    std::unique_ptr<WindowInputBridge> bridge;
    std::unique_ptr<FrameLoop> loop;
    // Clips still to synthesise, one a frame: a start that makes all of them at once keeps the page
    // from its first picture for a quarter of a second.
    std::vector<std::string> clipsToMake;
};

PageRun& Run() {
    static PageRun run;
    return run;
}

void Frame() {
    PageRun& run = Run();
    if (run.loop->Step()) {
        if (!run.clipsToMake.empty()) {
            engine::SynthClips::Get(run.clipsToMake.back());
            run.clipsToMake.pop_back();
        }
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
    if (run.world->Get<engine::AudioSystem>().kind() != engine::AudioBackendKind::Null)
        run.clipsToMake = engine::SynthClips::Names();
    engine::BrowserTouchInput::Install();
    // 0: at the browser's animation frame rate; no simulated infinite loop, so Run returns normally.
    emscripten_set_main_loop(Frame, 0, 0);
}

}  // namespace ringline
#endif
