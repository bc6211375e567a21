#include "app/ringline/App.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/ringline/FrameLoop.h"
#include "app/ringline/PrefsPrinter.h"
#include "app/ringline/WebFrameLoop.h"
#include "app/ringline/WindowInputBridge.h"
#include "content/consists/ConsistContent.h"
#include "content/enginedemo/EngineDemoScene.h"
#include "content/railway/Autopilot.h"
#include "content/railway/RailwayScene.h"
#include "content/services/ServiceContent.h"
#include "content/testscene/TestSceneContent.h"
#include "content/uidemo/UiDemoScene.h"
#include "content/world/WorldPreviewScene.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SynthClips.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/Screen.h"
#include "engine/platform/UrlOpener.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Window.h"
#include "engine/scenes/SceneManager.h"
#include "engine/scenes/SceneSystem.h"
#include "engine/ui/DevPanelSystem.h"
#include "engine/ui/gl/UiRenderHook.h"
#include "engine/ui/input/PointerInputBridge.h"
#include "services/buildconfig/VaroBuildConfig.h"

namespace ringline {

namespace {
constexpr int UI_DEMO_BUILD_INDEX = 10;
constexpr int CONSIST_PREVIEW_BUILD_INDEX = 11;
constexpr const char* FIRST_SCENE = "StartScene";

bool HasDisplay() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#endif
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (d && *d) || (w && *w);
}
}  // namespace

int App::Run() {
    if (options.printPrefs)
        return PrefsPrinter::Print(options.prefsPath ? std::filesystem::path(*options.prefsPath) : engine::Prefs::DefaultPath(),
                                   std::cout, std::cerr)
                   ? 0
                   : 1;
    // On the heap: in the browser the world outlives Run.
    auto worldOwner = std::make_unique<engine::World>();
    engine::World& world = *worldOwner;
    if (options.prefsPath) engine::Prefs::Open(*options.prefsPath);

    auto profile = engine::DeviceProfile::FromName(options.device);
    if (!profile || (options.screen && !profile->OverrideScreen(*options.screen))) {
        std::fprintf(stderr, "ringline: the device profile could not be set up\n");
        return 2;
    }
    profile->Apply();
    // The build's default is the automatic level: the loading screen picks a real one on first start.
    engine::QualitySettings::SetQualityLevel(engine::QualitySettings::AUTOMATIC_LEVEL);

    content::RegisterServiceContent();
    content::RegisterTestScene();
    content::RailwayScene::Register();
    // Developer scenes sit after the build list.
    content::UiDemoScene::Register(UI_DEMO_BUILD_INDEX);
    content::RegisterConsistContent(CONSIST_PREVIEW_BUILD_INDEX);
    content::WorldPreviewScene::Register();
    content::EngineDemoScene::Register();
    // The start scene leads through the loading scene to build index 2.
    std::string scene = options.scene.value_or(FIRST_SCENE);
    if (options.tour) scene = content::WorldPreviewScene::RequestTourScene(*options.tour);
    if (!engine::SceneManager::HasScene(scene)) {
        std::fprintf(stderr, "ringline: no scene named '%s'\n", scene.c_str());
        return 2;
    }

    // Windowed when there is a display; --headless draws nothing, --offscreen draws without a display.
    const bool windowed = !options.headless && !options.offscreen && HasDisplay();
    const bool headless = !windowed;
    auto& render = world.Get<engine::RenderSystem>();
    std::unique_ptr<WindowInputBridge> bridge;
    if (windowed) {
        engine::RenderOptions ro;
        if (!render.Init(engine::RenderBackend::Window, engine::Screen::width, engine::Screen::height, ro)) {
            std::fprintf(stderr, "ringline: could not open a window (see the log); try --headless\n");
            return 1;
        }
        bridge = std::make_unique<WindowInputBridge>(*render.window());
    } else if (options.offscreen) {
        engine::RenderOptions ro;
        ro.samples = 0;  // the software rasteriser pays dearly for multisampling
        if (!render.Init(engine::RenderBackend::Offscreen, engine::Screen::width, engine::Screen::height, ro)) {
            std::fprintf(stderr, "ringline: offscreen rendering could not start (see the log)\n");
            return 1;
        }
    } else if (options.screenshot || options.tour) {
        std::fprintf(stderr, "ringline: %s needs --offscreen or a window\n", options.tour ? "--tour" : "--screenshot");
        return 2;
    }
    if (render.backend() != engine::RenderBackend::Null) engine::UiRenderHook::Install();
    world.Get<engine::PointerInputBridge>();
    world.Get<engine::DevPanelSystem>();
    if (headless) {
        engine::UrlOpener::SetMode(engine::UrlOpener::Mode::RecordOnly);
        engine::AudioSystem::startKind = engine::AudioBackendKind::Null;
    }
    // Where nothing is heard, clips are made when first used instead: they are most of a headless start.
    // The page makes them one a frame instead (WebFrameLoop), while the loading screens wait.
#ifndef __EMSCRIPTEN__
    if (world.Get<engine::AudioSystem>().kind() != engine::AudioBackendKind::Null)
        engine::SynthClips::Preload();
#endif
    world.Get<engine::InputSystem>();
    if (headless) {
        std::string limit = options.frames ? std::to_string(*options.frames) + " frames"
                            : options.seconds ? std::to_string(*options.seconds) + " s"
                                              : "until it is stopped";
        engine::Log::Info(std::string("ringline: ") + (options.offscreen ? "offscreen" : "headless") +
                          " run of scene '" + scene + "' for " + limit +
                          (options.fixedFrameTime
                               ? ", fixed frame time " + std::to_string(*options.fixedFrameTime) + " s"
                               : ", real time") +
                          ", device " + profile->name + ", built for " +
                          VaroBuildConfig::Name(VaroBuildConfig::BUILD_PLATFORM));
    }

    if (options.autopilot || options.consist)
        content::Autopilot::SetRequest({options.consist, options.autopilot, options.autopilot && headless});
    engine::SceneManager::LoadScene(scene);
    // A load lands at the end of a frame; the start scene is built now, so the first frame draws it.
    world.Get<engine::SceneSystem>().EndFrame();
#ifdef __EMSCRIPTEN__
    // The browser calls the frame from now on: the world and the input bridge live with the page.
    WebFrameLoop::Start(std::move(worldOwner), std::move(bridge), options);
    return 0;
#else
    FrameLoop loop(world, options, true);
    while (loop.Step()) {
    }
    const long frames = loop.frames();
    bool shotOk = true;
    if (options.screenshot) {
        shotOk = engine::ScreenCapture::Save(*options.screenshot);
        if (shotOk) engine::Log::Info("ringline: screenshot written to " + *options.screenshot);
    }
    world.Quit();
    engine::Prefs::Save();
    bridge.reset();
    char summary[200];
    std::snprintf(
        summary, sizeof summary,
        "ringline: stopped after %ld frames, %.2f s of game time, %zu objects, target %d frames a second",
        frames, engine::Time::time, world.ObjectCount(), engine::Application::targetFrameRate);
    engine::Log::Info(summary);
    if (auto outcome = content::Autopilot::ExitCode(); outcome && shotOk) return *outcome;
    return shotOk ? 0 : 1;
#endif
}

}  // namespace ringline
