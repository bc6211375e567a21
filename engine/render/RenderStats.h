// Counters of the last drawn frame, for benchmarks, tests and developer panels.
#pragma once

namespace engine {

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    long long triangles = 0;
    int visibleRenderers = 0;
    int culledRenderers = 0;
};

}  // namespace engine
