// Whole offscreen frames of the game-like scene at 1280 x 720: at the phone levels (what the loading
// scene picks for the phone profile, and the low ones) with the phone's view distance and no
// anti-aliasing, and at the desktop's level, from beside the train and from high up. Counters give the
// terrain triangles in view after culling (near at ground level, far from high up), what was drawn and
// the shadow pass. A breakdown at the phone pick takes one cost away at a time. Each first frame is saved
// as game_scene_*.png in the working folder to look at.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "GameSceneBench.h"
#include "content/world/WorldLighting.h"
#include "engine/core/World.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/Screen.h"
#include "engine/render/GlApi.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"

namespace {

using namespace engine;

// The shared machine slows some repetitions a lot; the fastest one is nearest the scene's own cost.
double Fastest(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }

// The loading scene's picks: the phone profile (2340 x 1080, 8 cores, 3.8 GB) gets level 5 with
// anti-aliasing forced off; the desktop profile at 1280 x 720 gets level 4.
constexpr int PHONE_PICK = 5;
constexpr int DESKTOP_PICK = 4;

struct TerrainInView {
    long long ground = 0;
    long long trees = 0;
};

// What the renderer would draw of the terrain for the main camera: culled by the frustum.
TerrainInView Visible(const bench::GameScene& s) {
    std::vector<MeshRenderer*> live;
    for (Terrain* t : s.tiles)
        for (MeshRenderer* r : t->gameObject().GetComponentsInChildren<MeshRenderer>())
            if (r->enabled() && r->mesh) live.push_back(r);
    const Camera& cam = *s.camera;
    RenderQueue queue;
    queue.Build(live, cam.projectionMatrix(16.0f / 9.0f) * cam.worldToCameraMatrix(), cam.transform().position(),
                cam.cullingMask, true);
    TerrainInView out;
    for (const auto* list : {&queue.opaque(), &queue.transparent()})
        for (const auto& b : *list) {
            const long long tris = static_cast<long long>(b.mesh->triangleCount()) * b.instanceCount;
            const std::string& name = b.renderer->gameObject().name;
            (name == "Tree" || name.rfind("Tree billboards", 0) == 0 ? out.trees : out.ground) += tris;
        }
    return out;
}

enum class Without { Nothing, Shadows, Spots, Particles, Trees, Terrain, TrainShadows, LayerBlend };

// Runs frames of the scene at a quality level; phone: the phone's view distance and no anti-aliasing.
void Frames(benchmark::State& state, int level, bool phone, bool high, Without without, const char* picture) {
    World world;
    Screen::width = 1280;
    Screen::height = 720;
    QualitySettings::SetQualityLevel(level, true);
    if (phone) QualitySettings::antiAliasing = 0;
    auto& rs = world.Get<RenderSystem>();
    if (!rs.Init(RenderBackend::Offscreen, 1280, 720, RenderOptions{})) {
        state.SkipWithError("EGL offscreen rendering is not available");
        return;
    }
    bench::GameScene s = bench::GameScene::Build();
    // From high up the phone's 350 m of sight would show only fog: the far figures use the long view.
    content::WorldLighting::SetViewDistance(s.camera, nullptr, phone && !high);
    if (high) s.HighView();
    else s.GroundView();
    switch (without) {
        case Without::Shadows: s.sun->shadows = false; break;
        case Without::Spots:
            for (Light* l : s.spots) l->SetEnabled(false);
            break;
        case Without::Particles:
            for (ParticleSystem* p : s.steam) p->gameObject().SetActive(false);
            break;
        case Without::Trees:
            for (Terrain* t : s.tiles) t->drawTreesAndFoliage = false;
            break;
        case Without::Terrain:
            for (Terrain* t : s.tiles) t->gameObject().SetActive(false);
            break;
        case Without::TrainShadows:
            for (MeshRenderer* r : s.trainLooks) r->castShadows = false;
            break;
        case Without::LayerBlend:
            for (Terrain* t : s.tiles) t->basemapDistance = 0;
            break;
        case Without::Nothing: break;
    }
    // Steam up and shadows settled before timing.
    world.RunFrames(90, 1.0f / 30.0f);
    if (picture) ScreenCapture::Save(picture);
    std::vector<double> frames;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        world.Step(1.0f / 30.0f);
        glFinish();
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    // Per-frame figures: the median frame, and the fastest tenth (what the scene costs when the shared
    // machine leaves the two cores alone).
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        state.counters["frame_median_ms"] = frames[frames.size() / 2];
        state.counters["frame_p10_ms"] = frames[frames.size() / 10];
    }
    const RenderStats& st = rs.stats();
    const TerrainInView v = Visible(s);
    state.counters["terrain_tris_visible"] = static_cast<double>(v.ground);
    state.counters["tree_tris_visible"] = static_cast<double>(v.trees);
    state.counters["tris_drawn"] = static_cast<double>(st.triangles);
    state.counters["draw_calls"] = st.drawCalls;
    state.counters["shadow_tris"] = static_cast<double>(st.shadowTriangles);
    state.counters["shadow_draws"] = st.shadowDrawCalls;
    int particles = 0;
    for (ParticleSystem* p : s.steam) particles += p->particleCount();
    state.counters["particles"] = particles;
    state.counters["aa"] = QualitySettings::antiAliasing;
    const char* threads = std::getenv("LP_NUM_THREADS");
    state.SetLabel(QualitySettings::Current().name + ", far " + std::to_string(static_cast<int>(s.camera->farClipPlane)) +
                   " m, shadows " + std::to_string(static_cast<int>(QualitySettings::Current().shadowDistance)) +
                   " m, LP_NUM_THREADS=" + (threads ? threads : "unset"));
}

// args: quality level, phone (1) or desktop (0) settings, high view (1) or beside the train (0).
void BM_GameSceneFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const bool phone = state.range(1) != 0, high = state.range(2) != 0;
    const std::string picture = "game_scene_q" + std::to_string(level) + (phone ? "_phone" : "_desktop") +
                                (high ? "_high" : "_ground") + ".png";
    Frames(state, level, phone, high, Without::Nothing, picture.c_str());
}
BENCHMARK(BM_GameSceneFrame)
    ->ArgNames({"level", "phone", "high"})
    ->Args({PHONE_PICK, 1, 0})
    ->Args({PHONE_PICK, 1, 1})
    ->Args({2, 1, 0})
    ->Args({1, 1, 0})
    ->Args({1, 1, 1})
    ->Args({DESKTOP_PICK, 0, 0})
    ->Args({DESKTOP_PICK, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest)
    ->UseRealTime();

// arg: what is left out (0 nothing, 1 the sun's shadows, 2 the spot lamps, 3 the steam, 4 the trees,
// 5 the terrain, 6 the train's shadow: nothing moving is left in the shadow map, 7 the near ground's layer
// blending: every patch shows the base map), at the phone pick beside the train.
void BM_GameSceneWithout(benchmark::State& state) {
    Frames(state, PHONE_PICK, true, false, static_cast<Without>(state.range(0)), nullptr);
}
BENCHMARK(BM_GameSceneWithout)->ArgName("without")->DenseRange(0, 7)->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest)->UseRealTime();

}  // namespace
