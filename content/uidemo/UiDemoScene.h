// A scene to try the UI toolkit: slider, two buttons, a click counter, a filled bar, a dial, icons, a
// scroll strip of ten entries and a developer panel. Tests, screenshots and the app build it.
#pragma once

namespace engine {
class GameObject;
}

namespace content {

class UiDemoScene {
  public:
    static constexpr const char* SCENE_NAME = "UiDemo";
    static constexpr float REFERENCE_WIDTH = 1280.0f;
    static constexpr float REFERENCE_HEIGHT = 720.0f;

    // Builds the demo into the current world; returns the canvas.
    static engine::GameObject* Build();
    static void Register(int buildIndex);
};

}  // namespace content
