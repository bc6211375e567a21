// A whole offscreen frame at 1280x720 of the consist preview with the express steam engine running
// near its top speed under the follow camera (its plume trails along the train towards the camera),
// with and without its exhaust: the difference is what the steam costs. The two are measured in
// alternating runs of frames, so a shared machine's changing load falls on both alike; the counters
// are the medians of each. Run with LP_NUM_THREADS=2 on two cores (taskset -c 0,1) for the phone
// budget.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/OffscreenBench.h"
#include "content/consists/ConsistPreviewScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/GlApi.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "game/locomotive/TrainEngine.h"
#include "game/menus/MainMenuController.h"

namespace {

using namespace engine;

constexpr float STEP = 0.02f;

void SteamExhaustFrame(benchmark::State& state) {
    World world;
    if (!bench::StartOffscreen(state, world)) return;
    content::ConsistPreviewScene::Options o;
    o.consist = "CONVOY_4268";
    o.view = "outside";
    o.throttle = 1;
    content::ConsistPreviewScene::Build(o);
    world.RunFrames(3, STEP);
    // Up to speed without drawing the picture on the way.
    Camera* cam = Camera::main();
    cam->SetEnabled(false);
    world.RunFrames(2500, STEP);
    cam->SetEnabled(true);
    std::vector<ParticleSystem*> systems = GameObject::FindObjectsOfType<ParticleSystem>();
    auto show = [&](bool on) {
        for (ParticleSystem* ps : systems) ps->meshRenderer()->SetEnabled(on);
    };
    world.RunFrames(50, STEP);
    constexpr int RUN = 10;
    std::vector<double> with, without;
    auto frame = [&](std::vector<double>& into) {
        const auto t0 = std::chrono::steady_clock::now();
        world.Step(STEP);
        glFinish();
        into.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    };
    for (auto _ : state) {
        const bool on = (with.size() / RUN + without.size() / RUN) % 2 == 0;
        show(on);
        frame(on ? with : without);
    }
    auto median = [](std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    int live = 0;
    for (ParticleSystem* ps : systems) live += ps->particleCount();
    state.counters["ms_with"] = median(with);
    state.counters["ms_without"] = median(without);
    state.counters["ms_steam"] = median(with) - median(without);
    state.counters["particles"] = live;
    state.counters["km/h"] =
        ringline::TrainEngine::instance ? ringline::TrainEngine::instance->currentSpeed : 0;
    state.SetLabel(bench::ThreadsLabel());
    ringline::MainMenuController::gameStatus = ringline::GameStatus::main_menu;
}

}  // namespace

BENCHMARK(SteamExhaustFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(8.0);
