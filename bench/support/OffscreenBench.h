// Offscreen frame benchmarks all start the same way: the renderer at 1280 x 720, the benchmark
// skipped where offscreen rendering is not available.
#pragma once

#include <benchmark/benchmark.h>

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

}  // namespace bench
