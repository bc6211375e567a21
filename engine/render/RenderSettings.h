// Global look of the scene: linear fog, ambient light and the sky gradient. Scene builders and camera
// views set them; the renderer reads them every frame. The sky's horizon takes the fog colour while fog is
// on.
#pragma once

#include "engine/core/Math.h"
#include "engine/platform/QualitySettings.h"

namespace engine {

struct RenderSettings {
    static inline bool fog = false;
    static inline Vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    static inline float fogStartDistance = 0.0f;
    static inline float fogEndDistance = 300.0f;
    static inline Vec4 ambientLight{0.21f, 0.23f, 0.26f, 1.0f};
    static inline Vec4 skyColor{0.32f, 0.52f, 0.80f, 1.0f};
    static inline Vec4 horizonColor{0.72f, 0.80f, 0.88f, 1.0f};

    static Vec4 EffectiveHorizon() { return fog ? fogColor : horizonColor; }
    // Fog as drawn: on (1 or 0), start and end, brought in with the quality's shorter draw distance so the
    // cut at the far clip stays hidden. Meshes and world-space canvases use the same.
    static Vec3 DrawnFog() {
        const float q = QualitySettings::Current().drawDistanceScale;
        const float scale = q > 0.0f && q < 1.0f ? q : 1.0f;
        return {fog ? 1.0f : 0.0f, fogStartDistance * scale, fogEndDistance * scale};
    }
    static void Reset() {
        fog = false;
        fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
        fogStartDistance = 0.0f;
        fogEndDistance = 300.0f;
        ambientLight = {0.21f, 0.23f, 0.26f, 1.0f};
        skyColor = {0.32f, 0.52f, 0.80f, 1.0f};
        horizonColor = {0.72f, 0.80f, 0.88f, 1.0f};
    }
};

}  // namespace engine
