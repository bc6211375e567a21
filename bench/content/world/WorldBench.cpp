// The world of the ring line: how long building it takes, and the frame time at 1280x720 offscreen
// from a station, inside the long tunnel and over the land, at the quality level picked for a desktop
// (Very High) and for a phone (Ultra with the phone's view distance and no anti-aliasing); the label
// names the GL renderer and its thread count. Wall-clock times: the rasteriser's threads do the work.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/support/OffscreenBench.h"
#include "content/world/LightAndTreeBudget.h"
#include "content/world/RailwayWorld.h"
#include "content/world/RingLine.h"
#include "content/world/WorldLighting.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/platform/Application.h"
#include "engine/platform/QualitySettings.h"
#include "engine/render/GlApi.h"
#include "engine/render/RenderSystem.h"

namespace {

using content::RingLine;

void BM_WorldBuild(benchmark::State& state) {
    for (auto _ : state) {
        engine::World world;
        content::RailwayWorld::Build();
        // The first frame plants the painted trees: the scene is ready after it.
        world.Step(1.0f / 60.0f);
        benchmark::DoNotOptimize(world.ObjectCount());
        state.counters["objects"] = static_cast<double>(world.ObjectCount());
    }
}
BENCHMARK(BM_WorldBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr int PHONE_PICK = 5;
constexpr int DESKTOP_PICK = 4;

// args: view (0 station, 1 tunnel, 2 over the land), phone (1) or desktop (0) settings
void BM_WorldFrame(benchmark::State& state) {
    const bool phone = state.range(1) != 0;
    engine::QualitySettings::SetQualityLevel(phone ? PHONE_PICK : DESKTOP_PICK, true);
    if (phone) engine::QualitySettings::antiAliasing = 0;
    // What a phone's device profile sets: the handheld values of the level and of the content apply.
    engine::Application::platform = phone ? engine::RuntimePlatform::Android : engine::HostPlatform();
    engine::World world;
    engine::RenderSystem* renderer = bench::StartOffscreen(state, world);
    if (!renderer) return;
    auto& rs = *renderer;
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->tag = engine::Camera::MAIN_CAMERA_TAG;
    auto* camera = cam->AddComponent<engine::Camera>();
    content::RailwayWorld::Handles h = content::RailwayWorld::Build();
    content::WorldLighting::SetViewDistance(camera, h.budget, phone);
    const auto& line = *h.line;
    engine::Vec3 eye, target;
    switch (state.range(0)) {
        case 0: {  // on the platform of Station01, looking along it
            const engine::GuideFrame f = line.LevelFrameAt(RingLine::StationDistance(0) - 70);
            eye = f.point + f.lateral * 3.8f + engine::Vec3(0, 2.2f, 0);
            target = line.PointAt(RingLine::StationDistance(0) + 40) + engine::Vec3(0, 2, 0);
            break;
        }
        case 1: {  // the driver's view inside the long tunnel
            const float s = RingLine::LONG_TUNNEL.from + 200;
            eye = line.PointAt(s) + engine::Vec3(0, 4, 0);
            target = line.PointAt(s + 30) + engine::Vec3(0, 2, 0);
            break;
        }
        default:  // high over the fields towards the mountains
            eye = {208, 300, -600};
            target = {600, 0, 300};
    }
    cam->transform().SetPosition(eye);
    cam->transform().LookAt(target);
    // MAXLAMPS=n lights at most n lamps at once (0: none), to measure the lamps' share of the frame.
    if (const char* m = std::getenv("MAXLAMPS")) h.budget->maxLamps = std::atoi(m);
    h.budget->Refresh();
    world.RunFrames(3, 1.0f / 60.0f);  // uploads happen here, not in the timed frames
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
        glFinish();
    }
    bench::CountDrawn(state, rs);
    state.counters["visible"] = rs.stats().visibleRenderers;
    int lampsOn = 0;
    for (const auto& lamp : h.budget->lamps) lampsOn += lamp.light && lamp.light->enabled() ? 1 : 0;
    state.counters["lamps_on"] = lampsOn;
    state.counters["local_lit"] = rs.stats().localLitDraws;
    state.counters["max_local"] = rs.stats().maxLocalLightsPerDraw;
    state.counters["vertex_lit"] = rs.stats().vertexLitDraws;
    state.SetLabel(engine::QualitySettings::Current().name + ", " + rs.rendererName() + ", " + bench::ThreadsLabel());
    engine::QualitySettings::SetQualityLevel(engine::QualitySettings::FALLBACK_LEVEL);
    engine::Application::platform = engine::HostPlatform();
}
BENCHMARK(BM_WorldFrame)
    ->ArgNames({"view", "phone"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace
