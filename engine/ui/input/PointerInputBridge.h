// Feeds the UI's event system from the input layer each frame: the mouse (left button, wheel) and
// every touch as its own pointer. The app creates it once with World::Current().Get<PointerInputBridge>().
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"

namespace engine {

class PointerInputBridge final : public Subsystem {
  public:
    void BeginFrame() override;
    // After the input layer latched the frame's state, before the event system dispatches.
    int Order() const override { return 50; }

  private:
    Vec2 lastMouse{0.0f};
    bool mouseSeen = false;
};

}  // namespace engine
