// Whole offscreen frames of the real game scene (the line with the main menu over it, on a first start) at
// 1280 x 720, at a forced quality level, with the phone's or the desktop's settings: the menu's camera tour
// round the train, one frame per iteration. Counters give what the last frame drew (triangles, draw calls,
// shader variants, the shadow pass, local lights per draw); a breakdown at the phone levels takes one cost
// away at a time. Run under LP_NUM_THREADS=2 taskset -c 0,1 for the phone's budget. Each run's picture of
// the first timed frame is saved as railway_q*_*.png in the working folder to look at. One case per process:
// run_levels.sh runs them all.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/railway/RailwayScene.h"
#include "content/services/ServiceContent.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/platform/QualitySettings.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/GlApi.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scenes/SceneManager.h"
#include "engine/scenes/SceneSystem.h"
#include "engine/ui/gl/UiRenderHook.h"

namespace {

using namespace engine;

// The menu tour moves the camera 1 m a frame for 3 s a view: at 10 frames a second of game time four views
// take 120 frames.
constexpr float STEP = 0.1f;
constexpr int SETTLE_FRAMES = 20;


enum class Without { Nothing, Shadows, LocalLights, Ui };

void Frames(benchmark::State& state, int level, bool phone, Without without, bool picture) {
    auto profile = DeviceProfile::FromName(phone ? "phone" : "desktop");
    profile->screenWidth = 1280;
    profile->screenHeight = 720;
    profile->Apply();
    const std::string prefs = "railway-bench-prefs.dat";
    std::remove(prefs.c_str());
    Prefs::Open(prefs);
    {
        World world;
        QualitySettings::SetQualityLevel(level, true);
        auto& rs = world.Get<RenderSystem>();
        RenderOptions ro;
        ro.samples = 0;
        if (!rs.Init(RenderBackend::Offscreen, 1280, 720, ro)) {
            state.SkipWithError("EGL offscreen rendering is not available");
            Prefs::Close();
            return;
        }
        if (without != Without::Ui) UiRenderHook::Install();
        world.Get<AudioSystem>().Open(AudioBackendKind::Null);
        content::RegisterServiceContent();
        content::RailwayScene::Register();
        SceneManager::LoadScene(content::RailwayScene::NAME);
        world.Get<SceneSystem>().EndFrame();
        world.RunFrames(SETTLE_FRAMES, STEP);
        auto applyWithout = [&] {
            for (Light* l : rs.lights()) {
                if (without == Without::Shadows && l->type == Light::Type::Directional) l->shadows = false;
                if (without == Without::LocalLights && l->type != Light::Type::Directional) l->intensity = 0;
            }
        };
        applyWithout();
        world.Step(STEP);
        if (picture) {
            const std::string name = "railway_q" + std::to_string(level) + (phone ? "_phone" : "_desktop") + ".png";
            ScreenCapture::Save(name);
        }
        std::vector<double> frames;
        long long tris = 0, shadowTris = 0, draws = 0, shadowDraws = 0, lit = 0;
        int maxLocal = 0, variants = 0, shadowMaps = 0, stillRedraws = 0, moving = 0;
        for (auto _ : state) {
            applyWithout();  // lights switched on by the scene's own budget since
            const auto start = std::chrono::steady_clock::now();
            world.Step(STEP);
            glFinish();
            frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            const RenderStats& st = rs.stats();
            tris += st.triangles;
            shadowTris += st.shadowTriangles;
            draws += st.drawCalls;
            shadowDraws += st.shadowDrawCalls;
            lit += st.localLitDraws;
            shadowMaps += st.shadowMaps;
            stillRedraws += st.stillShadowRedraws;
            moving += st.movingShadowCasters;
            maxLocal = std::max(maxLocal, st.maxLocalLightsPerDraw);
            variants = st.shaderVariants;
        }
        std::sort(frames.begin(), frames.end());
        const double n = std::max<double>(1.0, static_cast<double>(frames.size()));
        if (!frames.empty()) {
            state.counters["frame_median_ms"] = frames[frames.size() / 2];
            state.counters["frame_p90_ms"] = frames[frames.size() * 9 / 10];
        }
        state.counters["tris"] = static_cast<double>(tris) / n;
        state.counters["draws"] = static_cast<double>(draws) / n;
        state.counters["shadow_tris"] = static_cast<double>(shadowTris) / n;
        state.counters["shadow_draws"] = static_cast<double>(shadowDraws) / n;
        state.counters["shadow_maps"] = shadowMaps / n;
        state.counters["still_shadow_redraws"] = stillRedraws / n;
        state.counters["moving_casters"] = moving / n;
        state.counters["local_lit_draws"] = static_cast<double>(lit) / n;
        state.counters["max_local_lights"] = maxLocal;
        state.counters["variants"] = variants;
        const char* threads = std::getenv("LP_NUM_THREADS");
        state.SetLabel(QualitySettings::Current().name + (phone ? ", phone" : ", desktop") +
                       ", LP_NUM_THREADS=" + (threads ? threads : "unset"));
        world.Quit();
    }
    Prefs::Close();
    std::remove(prefs.c_str());
}

// args: quality level, phone (1) or desktop (0) settings.
void BM_RailwayFrame(benchmark::State& state) {
    Frames(state, static_cast<int>(state.range(0)), state.range(1) != 0, Without::Nothing, true);
}
BENCHMARK(BM_RailwayFrame)
    ->ArgNames({"level", "phone"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({3, 1})
    ->Args({4, 1})
    ->Args({5, 1})
    ->Args({6, 1})
    ->Args({4, 0})
    ->Args({5, 0})
    ->Iterations(120)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// args: what is left out (1 the sun's shadows, 2 the local lights, 3 the menu's canvases), at the desktop's
// pick (level 4), where the shadows are there to leave out.
void BM_RailwayFrameWithout(benchmark::State& state) {
    Frames(state, 4, false, static_cast<Without>(state.range(0)), false);
}
BENCHMARK(BM_RailwayFrameWithout)->ArgName("without")->DenseRange(1, 3)->Iterations(120)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
