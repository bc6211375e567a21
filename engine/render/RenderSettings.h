// Global look of the scene: linear fog, ambient light and the sky gradient. Scene builders and camera
// views set them; the renderer reads them every frame. The sky's horizon takes the fog colour while fog is
// on.
#pragma once

#include "engine/core/Math.h"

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
