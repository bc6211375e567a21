// The screen (window or device profile) as the game sees it: size in pixels, density, sleep time-out.
// The window back end and the device profile write it; UI, cameras and adverts read it.
#pragma once

namespace engine {

struct Screen {
    static constexpr int NEVER_SLEEP = -1;
    static constexpr int SYSTEM_SETTING = -2;

    static inline int width = 1280;
    static inline int height = 720;
    static inline float dpi = 96.0f;
    static inline bool fullScreen = false;
    static inline int sleepTimeout = SYSTEM_SETTING;
};

}  // namespace engine
