// How the render system starts: which back end, the window's title and modes, and the sample count.
// The app fills it from its command line and passes it to RenderSystem::Init.
#pragma once

#include <string>

namespace engine {

enum class RenderBackend { Null, Window, Offscreen };

struct RenderOptions {
    std::string title = "Ringline";
    bool resizable = true;
    bool fullScreen = false;
    // Hidden windows still render and present (tests under a virtual display).
    bool visible = true;
    // Swap interval; -1 follows QualitySettings::vSyncCount.
    int vsync = -1;
    // Multisample count; -1 follows QualitySettings::antiAliasing.
    int samples = -1;
    // Fraction of the framebuffer's size the cameras that draw to the screen render at (scaled up before the
    // overlays); -1 follows QualitySettings::RenderScale().
    float renderScale = -1.0f;
    // Offscreen only: an OpenGL ES 3.0 context instead of desktop 3.3 core, to check the shaders'
    // WebGL2 path on a desktop.
    bool gles = false;
};

}  // namespace engine
