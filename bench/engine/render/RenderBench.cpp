// Frame time at 1280x720 offscreen of the stand-in scene (the demo scene as the game shows it) per quality
// level and with a shadow-casting sun, and of the demo scene scaled up (about 300,000 triangles, 1,000 loose
// objects) with and without batching; the label names the GL renderer and its thread count.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "content/demo/DemoScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/QualitySettings.h"
#include "engine/render/Camera.h"
#include "engine/render/GlApi.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderSystem.h"

namespace {

long long SceneTriangles(engine::RenderSystem& rs) {
    long long n = 0;
    for (const engine::MeshRenderer* r : rs.renderers())
        n += r->mesh ? static_cast<long long>(r->mesh->triangleCount()) : 0;
    return n;
}

void Label(benchmark::State& state, engine::RenderSystem& rs) {
    const auto& s = rs.stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["tris_drawn"] = static_cast<double>(s.triangles);
    state.counters["tris_scene"] = static_cast<double>(SceneTriangles(rs));
    state.counters["renderers"] = static_cast<double>(rs.renderers().size());
    state.counters["visible"] = s.visibleRenderers;
    state.counters["shadow_draws"] = s.shadowDrawCalls;
    state.counters["variants"] = s.shaderVariants;
    const char* threads = std::getenv("LP_NUM_THREADS");
    state.SetLabel(rs.rendererName() + ", LP_NUM_THREADS=" +
                   (threads ? std::string(threads)
                            : "unset (" + std::to_string(std::thread::hardware_concurrency()) + " cores)"));
}

// args: quality level, sun casts shadows (0/1), a box moving every frame (0/1: its shadow is redrawn)
void BM_StandInFrame(benchmark::State& state) {
    engine::World world;
    auto& rs = world.Get<engine::RenderSystem>();
    engine::QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
    engine::RenderOptions options;
    options.samples = 0;
    if (!rs.Init(engine::RenderBackend::Offscreen, 1280, 720, options)) {
        state.SkipWithError("EGL offscreen rendering is not available");
        return;
    }
    content::DemoScene::Build();
    for (engine::Light* l : rs.lights())
        if (l->type == engine::Light::Type::Directional) l->shadows = state.range(1) != 0;
    engine::GameObject* mover = engine::GameObject::Find("RedBox");
    const bool moving = state.range(2) != 0 && mover;
    world.RunFrames(3, 1.0f / 60.0f);  // shader variants and uploads happen here, not in the timed frames
    float x = -8.0f;
    for (auto _ : state) {
        if (moving) mover->transform().SetPosition({x += 0.01f, 1.5f, -66});
        world.Step(1.0f / 60.0f);
        glFinish();
    }
    Label(state, rs);
    engine::QualitySettings::SetQualityLevel(engine::QualitySettings::FALLBACK_LEVEL);
}

BENCHMARK(BM_StandInFrame)
    ->ArgNames({"quality", "sun_shadows", "moving"})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({3, 0, 0})
    ->Args({3, 1, 0})
    ->Args({3, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// args: batching (0/1), sleepers merged (0/1), samples
void BM_DemoFrame(benchmark::State& state) {
    engine::World world;
    auto& rs = world.Get<engine::RenderSystem>();
    engine::RenderOptions options;
    options.samples = static_cast<int>(state.range(2));
    if (!rs.Init(engine::RenderBackend::Offscreen, 1280, 720, options)) {
        state.SkipWithError("EGL offscreen rendering is not available");
        return;
    }
    content::DemoScene::Options demo;
    demo.objects = 1000;
    demo.mergeSleepers = state.range(1) != 0;
    content::DemoScene::Build(demo);
    rs.SetBatching(state.range(0) != 0);
    // From high above the ring, so nearly the whole scene is in view.
    engine::Camera* cam = engine::Camera::main();
    cam->transform().SetPosition({0, 110, -150});
    cam->transform().LookAt(engine::Vec3{0, 0, -10});
    world.RunFrames(2, 1.0f / 60.0f);  // uploads happen here, not in the timed frames

    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
        glFinish();
    }
    Label(state, rs);
}

BENCHMARK(BM_DemoFrame)
    ->ArgNames({"batching", "merged_sleepers", "samples"})
    ->Args({0, 0, 0})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({1, 1, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The CPU side alone: culling, grouping and the instance stream for the same scene, without GL.
void BM_QueueBuild(benchmark::State& state) {
    engine::World world;
    content::DemoScene::Options demo;
    demo.objects = 1000;
    demo.mergeSleepers = false;
    content::DemoScene::Build(demo);
    auto& rs = world.Get<engine::RenderSystem>();
    engine::Camera* cam = engine::Camera::main();
    const engine::Mat4 vp = cam->projectionMatrix(16.0f / 9.0f) * cam->worldToCameraMatrix();
    engine::RenderQueue queue;
    for (auto _ : state) {
        queue.Build(rs.renderers(), vp, cam->transform().position(), cam->cullingMask, true);
        benchmark::DoNotOptimize(queue.instances().data());
    }
    state.counters["renderers"] = static_cast<double>(rs.renderers().size());
    state.counters["visible"] = queue.visibleCount();
}
BENCHMARK(BM_QueueBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
