// What game code reads each frame (keys, mouse, touches, named axes) and what devices, tests and the
// autopilot feed in. Reads see the state latched at the start of the current frame; injected events
// take effect at the start of the next one. Everything acts on the current World's InputSystem.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputCodes.h"
#include "engine/input/Touch.h"

namespace engine {

class Input {
  public:
    // Held now; pressed this frame; released this frame.
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    static bool anyKey();
    static bool anyKeyDown();

    // 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Pixels from the bottom-left corner of the window.
    static Vec2 mousePosition();
    static Vec2 mouseScrollDelta();

    static bool GetGamepadButton(GamepadButton button);
    static float GetGamepadAxis(GamepadAxis axis);

    static int touchCount();
    // Fingers in the order they touched; an index out of range gives a default Touch.
    static Touch GetTouch(int index);
    static std::vector<Touch> touches();

    // Named axes of the input map, -1..1 and 0 when idle. GetAxis is smoothed the way the map says;
    // GetAxisRaw is -1, 0 or 1 for keys (analog controls pass through both with their dead zone).
    // When several controls feed an axis, the largest deflection wins.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    // The axis's positive controls as a button.
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    static void InjectKey(Key key, bool down);
    static void InjectMouseButton(int button, bool down);
    static void InjectMousePosition(Vec2 pixelsFromBottomLeft);
    static void InjectScroll(Vec2 delta);
    // Began, then Moved (any number), then Ended or Canceled.
    static void InjectTouch(int fingerId, TouchPhase phase, Vec2 pixelsFromBottomLeft);
    static void InjectGamepadButton(GamepadButton button, bool down);
    static void InjectGamepadAxis(GamepadAxis axis, float value);
    // Holds a named axis at a value (-1..1) as an extra analog control, until set back to 0; this is how
    // the autopilot drives the throttle.
    static void InjectAxis(std::string_view name, float value);
};

}  // namespace engine
