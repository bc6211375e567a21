// The browser's side of the frame loop: hands the frame to emscripten_set_main_loop, which calls it
// once per animation frame; when the run ends it stops the loop and saves the preferences.
// Compiled only into the web build.
#pragma once

#include <memory>

#include "app/ringline/AppOptions.h"
#include "app/ringline/WindowInputBridge.h"

namespace engine {
class World;
}

namespace ringline {

class WebFrameLoop {
public:
    // Takes the world and the window's input bridge for the rest of the page's life; returns at once.
    static void Start(std::unique_ptr<engine::World> world, std::unique_ptr<WindowInputBridge> bridge,
                      const AppOptions& options);
};

}  // namespace ringline
