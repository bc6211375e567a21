// Offscreen frame benchmarks all start the same way, the renderer at 1280 x 720 and the benchmark
// skipped where offscreen rendering is not available, and report the frame and the thread count alike.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/core/World.h"
#include "engine/render/RenderOptions.h"
#include "engine/render/RenderSystem.h"

namespace bench {

// The world's renderer drawing offscreen with `samples` multisamples (0: none), or null once the
// benchmark has been skipped.
inline engine::RenderSystem* StartOffscreen(benchmark::State& state, engine::World& world, int samples = 0) {
    auto& rs = world.Get<engine::RenderSystem>();
    engine::RenderOptions options;
    options.samples = samples;
    if (!rs.Init(engine::RenderBackend::Offscreen, 1280, 720, options)) {
        state.SkipWithError("EGL offscreen rendering is not available");
        return nullptr;
    }
    return &rs;
}

// The draw calls and triangles of the last frame drawn.
inline void CountDrawn(benchmark::State& state, const engine::RenderSystem& rs) {
    const auto& s = rs.stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["tris_drawn"] = static_cast<double>(s.triangles);
}

// How many threads the software rasteriser was given, for the benchmark's label.
inline std::string ThreadsLabel() {
    const char* threads = std::getenv("LP_NUM_THREADS");
    return std::string("LP_NUM_THREADS=") + (threads ? threads : "unset");
}

}  // namespace bench
