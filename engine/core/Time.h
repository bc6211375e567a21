// The frame clock. The World's frame loop writes it; everything else reads it.
// Game time scales with timeScale; the unscaled and real-time values do not.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
    // Inside FixedUpdate and the physics step this is fixedDeltaTime.
    static inline float deltaTime = 0.0f;
    static inline float unscaledDeltaTime = 0.0f;
    static inline float fixedDeltaTime = 0.02f;
    static inline float timeScale = 1.0f;
    // A long frame never runs more game time than this, so the fixed steps per frame are capped.
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    static inline double time = 0.0;
    static inline double fixedTime = 0.0;
    static inline double unscaledTime = 0.0;
    static inline double realtimeSinceStartup = 0.0;
    static inline std::int64_t frameCount = 0;
    static inline bool inFixedStep = false;

    static void Reset() {
        deltaTime = unscaledDeltaTime = 0.0f;
        fixedDeltaTime = 0.02f;
        timeScale = 1.0f;
        maximumDeltaTime = 1.0f / 3.0f;
        time = fixedTime = unscaledTime = realtimeSinceStartup = 0.0;
        frameCount = 0;
        inFixedStep = false;
    }
};

}  // namespace engine
