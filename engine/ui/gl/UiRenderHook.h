// Hooks the UI into the render system: canvases, then developer panels, drawn after the 3D scene.
// The app calls Install once after RenderSystem::Init; headless runs skip it.
#pragma once

namespace engine {

struct UiRenderHook {
    // False when there is no render system or it runs the null back end.
    static bool Install();
};

}  // namespace engine
