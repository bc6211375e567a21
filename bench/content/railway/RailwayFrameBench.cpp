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
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "content/railway/Autopilot.h"
#include "content/railway/RailwayScene.h"
#include "content/services/ServiceContent.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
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
#include "engine/ui/input/PointerInputBridge.h"

namespace {

using namespace engine;

// The menu tour moves the camera 1 m a frame for 3 s a view: at 10 frames a second of game time four views
// take 120 frames.
constexpr float STEP = 0.1f;
constexpr int SETTLE_FRAMES = 20;

// CPU time of every thread of the process (the rasteriser's workers too), in ms: on a shared machine it
// moves far less than the wall clock when other work takes the two cores.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}


// Cover: the scene shades what the canvases paint over opaquely (the saving that skips those pixels).
enum class Without { Nothing, Shadows, LocalLights, Ui, Cover };

// Where the timed frames are: the menu's tour, or the autopilot's run after `driveSeconds` of game time
// (a few seconds: still at the first station; a minute: out on the line at speed). The run's frames are
// 1/60 s, so the physics steps at its real rate.
struct View {
    bool drive = false;
    float driveSeconds = 0.0f;
    std::string name = "menu";
};
constexpr float DRIVE_FRAME = 1.0f / 60.0f;

// Timed frames per case: 120, or RAILWAY_BENCH_FRAMES. Two runs with different counts under `perf stat`
// give the work of one frame by difference, which other load on the machine does not change.
int TimedFrames() {
    const char* v = std::getenv("RAILWAY_BENCH_FRAMES");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 120;
}

void Frames(benchmark::State& state, int level, bool phone, Without without, bool picture, const View& view = {}) {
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
        // RAILWAY_BENCH_RENDER_SCALE overrides the level's scale of the 3D scene (1 draws it at full size), to
        // set scales side by side in alternating runs.
        if (const char* scale = std::getenv("RAILWAY_BENCH_RENDER_SCALE"))
            ro.renderScale = std::strtof(scale, nullptr);
        if (!rs.Init(RenderBackend::Offscreen, 1280, 720, ro)) {
            state.SkipWithError("EGL offscreen rendering is not available");
            Prefs::Close();
            return;
        }
        if (without != Without::Ui) UiRenderHook::Install();
        if (without == Without::Cover) rs.SetCoverSource(nullptr);
        world.Get<AudioSystem>().Open(AudioBackendKind::Null);
        // The autopilot taps the menu and moves the HUD's controls through these, as the player would.
        world.Get<PointerInputBridge>();
        world.Get<InputSystem>();
        content::RegisterServiceContent();
        content::RailwayScene::Register();
        if (view.drive) content::Autopilot::SetRequest({std::nullopt, true, false});
        SceneManager::LoadScene(content::RailwayScene::NAME);
        world.Get<SceneSystem>().EndFrame();
        world.RunFrames(SETTLE_FRAMES, STEP);
        if (view.drive) world.RunFrames(static_cast<int>(view.driveSeconds / STEP), STEP);
        const float step = view.drive ? DRIVE_FRAME : STEP;
        auto applyWithout = [&] {
            for (Light* l : rs.lights()) {
                if (without == Without::Shadows && l->type == Light::Type::Directional) l->shadows = false;
                if (without == Without::LocalLights && l->type != Light::Type::Directional) l->intensity = 0;
            }
        };
        applyWithout();
        world.Step(step);
        if (picture) {
            const std::string name = "railway_q" + std::to_string(level) + (phone ? "_phone" : "_desktop") +
                                     (view.drive ? "_" + view.name : "") + ".png";
            ScreenCapture::Save(name);
        }
        state.counters["render_scale"] = ro.renderScale > 0.0f ? ro.renderScale : QualitySettings::RenderScale();
        std::vector<double> frames, cpu;
        long long tris = 0, shadowTris = 0, draws = 0, shadowDraws = 0, lit = 0, covered = 0, vertexLit = 0;
        int maxLocal = 0, variants = 0, shadowMaps = 0, stillRedraws = 0, moving = 0;
        // Pixels shaded per frame (scene and UI), counted by the GL: the work the rasteriser's threads do,
        // which the load on a shared machine does not change.
        GLuint shadedQuery = 0;
        glGenQueries(1, &shadedQuery);
        const bool counting = glGetError() == GL_NO_ERROR;
        double shaded = 0;
        for (auto _ : state) {
            applyWithout();  // lights switched on by the scene's own budget since
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = ProcessCpuMs();
            if (counting) glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS, shadedQuery);
            world.Step(step);
            if (counting) glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS);
            glFinish();
            if (counting) {
                GLuint64 n = 0;
                glGetQueryObjectui64v(shadedQuery, GL_QUERY_RESULT, &n);
                shaded += static_cast<double>(n);
            }
            frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            cpu.push_back(ProcessCpuMs() - cpuStart);
            const RenderStats& st = rs.stats();
            tris += st.triangles;
            shadowTris += st.shadowTriangles;
            draws += st.drawCalls;
            shadowDraws += st.shadowDrawCalls;
            lit += st.localLitDraws;
            covered += st.coveredPixels;
            vertexLit += st.vertexLitDraws;
            shadowMaps += st.shadowMaps;
            stillRedraws += st.stillShadowRedraws;
            moving += st.movingShadowCasters;
            maxLocal = std::max(maxLocal, st.maxLocalLightsPerDraw);
            variants = st.shaderVariants;
        }
        std::sort(frames.begin(), frames.end());
        std::sort(cpu.begin(), cpu.end());
        const double n = std::max<double>(1.0, static_cast<double>(frames.size()));
        if (!frames.empty()) {
            state.counters["frame_median_ms"] = frames[frames.size() / 2];
            state.counters["frame_p90_ms"] = frames[frames.size() * 9 / 10];
            state.counters["cpu_median_ms"] = cpu[cpu.size() / 2];
            // The quickest tenth: what a frame costs when nothing else takes the cores.
            state.counters["frame_p10_ms"] = frames[frames.size() / 10];
        }
        if (counting) state.counters["shaded_px"] = shaded / n;
        glDeleteQueries(1, &shadedQuery);
        state.counters["tris"] = static_cast<double>(tris) / n;
        state.counters["draws"] = static_cast<double>(draws) / n;
        state.counters["shadow_tris"] = static_cast<double>(shadowTris) / n;
        state.counters["shadow_draws"] = static_cast<double>(shadowDraws) / n;
        state.counters["shadow_maps"] = shadowMaps / n;
        state.counters["still_shadow_redraws"] = stillRedraws / n;
        state.counters["moving_casters"] = moving / n;
        state.counters["local_lit_draws"] = static_cast<double>(lit) / n;
        state.counters["vertex_lit_draws"] = static_cast<double>(vertexLit) / n;
        state.counters["covered_px"] = static_cast<double>(covered) / n;
        state.counters["max_local_lights"] = maxLocal;
        state.counters["variants"] = variants;
        const char* threads = std::getenv("LP_NUM_THREADS");
        state.SetLabel(view.name + ", " + QualitySettings::Current().name + (phone ? ", phone" : ", desktop") +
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
    ->Iterations(TimedFrames())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// args: what is left out (1 the sun's shadows, 2 the local lights, 3 the menu's canvases, 4 the skipping of
// what the canvases cover), quality level,
// phone (1) or desktop (0): at the desktop's pick (level 4) the shadows are there to leave out.
void BM_RailwayFrameWithout(benchmark::State& state) {
    Frames(state, static_cast<int>(state.range(1)), state.range(2) != 0, static_cast<Without>(state.range(0)), false);
}
BENCHMARK(BM_RailwayFrameWithout)
    ->ArgNames({"without", "level", "phone"})
    ->Args({1, 4, 0})
    ->Args({2, 4, 0})
    ->Args({3, 4, 0})
    ->Args({3, 5, 1})
    ->Args({4, 5, 1})
    ->Iterations(TimedFrames())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// args: quality level, phone (1) or desktop (0), view (0 at the first station just after departing, 1 out on
// the line at speed): the driving HUD over the cab's view, as the autopilot drives.
void BM_RailwayDrive(benchmark::State& state) {
    View view;
    view.drive = true;
    view.driveSeconds = state.range(2) == 0 ? 4.0f : 60.0f;
    view.name = state.range(2) == 0 ? "station" : "line";
    Frames(state, static_cast<int>(state.range(0)), state.range(1) != 0, Without::Nothing, true, view);
}
BENCHMARK(BM_RailwayDrive)
    ->ArgNames({"level", "phone", "view"})
    ->Args({0, 1, 0})
    ->Args({5, 1, 0})
    ->Args({0, 1, 1})
    ->Args({5, 1, 1})
    ->Args({4, 0, 0})
    ->Args({4, 0, 1})
    ->Iterations(TimedFrames())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
