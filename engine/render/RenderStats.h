// Counters of the last drawn frame, for benchmarks, tests and developer panels.
#pragma once

namespace engine {

// A box of screen pixels from the bottom left.
struct PixelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct RenderStats {
    int cameras = 0;
    // Colour passes; the shadow map's draws are counted apart.
    int drawCalls = 0;
    long long triangles = 0;
    int visibleRenderers = 0;
    int culledRenderers = 0;
    // The sun's shadow map: times it was drawn, its draw calls, casters and triangles.
    int shadowMaps = 0;
    int shadowDrawCalls = 0;
    int shadowCasters = 0;
    long long shadowTriangles = 0;
    // Of those, the still casters' maps drawn anew (their fit or their casters changed) and the casters
    // drawn as moving ones.
    int stillShadowRedraws = 0;
    int movingShadowCasters = 0;
    // Lit shader variants compiled so far (they are kept).
    int shaderVariants = 0;
    // Colour-pass draws lit by at least one point or spot light, and the most such lights on one draw:
    // every pixel of those draws pays for each of them.
    int localLitDraws = 0;
    int maxLocalLightsPerDraw = 0;
    // Colour-pass draws lit per vertex (the quality level asks for it and nothing needs the pixel).
    int vertexLitDraws = 0;
    // Screen pixels an overlay covers opaquely, which the scene's cameras did not shade.
    long long coveredPixels = 0;
};

}  // namespace engine
