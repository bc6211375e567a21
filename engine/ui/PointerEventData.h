// State of one pointer (the mouse or one touch) as the event system tracks it and hands it to the
// handlers: positions in screen pixels from the bottom left, what it pressed, drags and hovers.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

struct PointerEventData {
    // The mouse buttons use negative ids; touches use their finger id (0, 1, ...).
    static constexpr int MOUSE_LEFT = -1;
    static constexpr int MOUSE_RIGHT = -2;
    static constexpr int MOUSE_MIDDLE = -3;

    int pointerId = MOUSE_LEFT;
    Vec2 position{0.0f};
    Vec2 delta{0.0f};
    Vec2 pressPosition{0.0f};
    Vec2 scrollDelta{0.0f};
    bool pressed = false;
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    double clickTime = -1.0;
    // A press that began over a developer panel belongs to the panel until released.
    bool capturedByPanel = false;

    // Object under the pointer (the graphic hit), the handler that took the press, the graphic the
    // press landed on, the object being dragged.
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;
    Ref<GameObject> lastPress;

    bool isTouch() const { return pointerId >= 0; }
    bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
};

}  // namespace engine
