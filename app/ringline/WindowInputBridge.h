// Feeds a window's keyboard, mouse and close events into the engine's input layer and quit request.
// The app makes one for a windowed run; it unsubscribes when it goes.
#pragma once

#include "engine/core/Event.h"

namespace engine {
class Window;
}

namespace ringline {

class WindowInputBridge {
public:
    explicit WindowInputBridge(engine::Window& window);
    ~WindowInputBridge();
    WindowInputBridge(const WindowInputBridge&) = delete;
    WindowInputBridge& operator=(const WindowInputBridge&) = delete;

private:
    engine::Window& window;
    engine::EventHandle key, button, cursor, scroll, close;
};

}  // namespace ringline
