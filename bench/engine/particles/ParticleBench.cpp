// Per-frame cost of one particle system holding 2,000 live particles: on the CPU the simulation step, the
// billboard mesh (sorted back to front) and both, as a frame at 60 Hz runs them; and a whole drawn frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/support/OffscreenBench.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/GlApi.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// Warmed up until as many particles die as are born; tune adjusts the settings first.
template <class Tune>
engine::ParticleSystem* Steady(int count, Tune&& tune) {
    auto* ps = engine::GameObject::Create("Emitter")->AddComponent<engine::ParticleSystem>();
    ps->maxParticles = count;
    ps->startLifetime = {1.5f, 2.5f};
    ps->rateOverTime = static_cast<float>(count) / 1.5f;
    ps->startSpeed = {1.0f, 2.0f};
    ps->shapeRadius = 0.3f;
    ps->gravityModifier = -0.05f;
    ps->drag = 0.3f;
    ps->simulationSpace = engine::ParticleSystem::SimulationSpace::World;
    ps->sizeOverLifetime = {{0, 0.5f}, {1, 2.0f}};
    ps->colorOverLifetime = {{0, {1, 1, 1, 0}}, {0.1f, {1, 1, 1, 0.7f}}, {1, {1, 1, 1, 0}}};
    tune(*ps);
    for (int i = 0; i < 240; ++i) ps->Simulate(FRAME);
    return ps;
}

// arg: 0 simulate, 1 build the mesh, 2 both
void BM_Particles(benchmark::State& state) {
    engine::World world;
    engine::ParticleSystem* ps = Steady(static_cast<int>(state.range(1)), [](engine::ParticleSystem&) {});
    const engine::Vec3 eye(0, 2, -10);
    const engine::Quat look = engine::Math::Euler(-10, 0, 0);
    const int mode = static_cast<int>(state.range(0));
    // A steady system refills what dies, so the count stays at the cap while measuring.
    for (auto _ : state) {
        if (mode != 1) ps->Simulate(FRAME);
        if (mode != 0) ps->BuildMesh(eye, look);
        benchmark::DoNotOptimize(ps->mesh()->vertices.data());
    }
    state.counters["particles"] = ps->particleCount();
    state.SetLabel(mode == 0 ? "simulate" : mode == 1 ? "mesh" : "simulate+mesh");
}
BENCHMARK(BM_Particles)->Args({0, 2000})->Args({1, 2000})->Args({2, 2000})->Unit(benchmark::kMicrosecond);

}  // namespace

// A whole offscreen frame at 1280x720 on llvmpipe: a sky and 2,000 blended particles of about 20 pixels,
// against the same frame without them. arg 0: no particles, 1: spread over a wide area (little overlap),
// 2: one dense plume (heavy overdraw, as steam is). Run with LP_NUM_THREADS=2 on two cores for the phone
// budget.
void BM_ParticleFrame(benchmark::State& state) {
    engine::World world;
    if (!bench::StartOffscreen(state, world)) return;
    engine::GameObject* camGo = engine::GameObject::Create("Main Camera");
    camGo->tag = engine::Camera::MAIN_CAMERA_TAG;
    camGo->AddComponent<engine::Camera>();
    const int mode = static_cast<int>(state.range(0));
    engine::ParticleSystem* ps = Steady(2000, [mode](engine::ParticleSystem& p) {
        p.startSize = {0.55f, 0.75f};
        p.sizeOverLifetime = {};
        p.gravityModifier = 0.0f;
        if (mode == 1) {
            p.shapeRadius = 14.0f;
            p.startSpeed = {0.2f, 0.5f};
            p.transform().SetPosition({0, -6, 20});
            p.transform().SetRotation(engine::Math::Euler(-80, 0, 0));  // the disc faces the camera
        } else {
            p.shapeAngle = 70.0f;
            p.startSpeed = {2.0f, 4.0f};
            p.transform().SetPosition({0, -2, 20});
        }
    });
    // 20 m away, where 0.65 m is about 20 pixels.
    ps->SetEnabled(mode != 0);
    ps->meshRenderer()->SetEnabled(mode != 0);
    world.RunFrames(3, FRAME);
    for (auto _ : state) {
        world.Step(FRAME);
        glFinish();
    }
    state.counters["particles"] = mode ? ps->particleCount() : 0;
    state.SetLabel(std::string(mode == 0 ? "none" : mode == 1 ? "spread" : "plume") + ", " + bench::ThreadsLabel());
}
BENCHMARK(BM_ParticleFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
