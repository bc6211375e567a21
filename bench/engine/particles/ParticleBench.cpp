// Per-frame CPU cost of one particle system holding 2,000 live particles: the simulation step, the
// billboard mesh (sorted back to front), and both, as a frame at 60 Hz runs them.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

engine::ParticleSystem* Steady(int count) {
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
    for (int i = 0; i < 240; ++i) ps->Simulate(FRAME);
    return ps;
}

// arg: 0 simulate, 1 build the mesh, 2 both
void BM_Particles(benchmark::State& state) {
    engine::World world;
    engine::ParticleSystem* ps = Steady(static_cast<int>(state.range(1)));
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
