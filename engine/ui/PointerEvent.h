// One pointer input for the UI (press, move, release, scroll, cancel of the mouse or one touch) at a
// screen point in pixels from the bottom left. The input bridge, tests and the autopilot submit these.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct PointerEvent {
    enum class Kind { Down, Move, Up, Scroll, Cancel };
    Kind kind = Kind::Move;
    int pointerId = -1;
    Vec2 position{0.0f};
    // Scroll: wheel steps, y up.
    Vec2 scrollDelta{0.0f};
};

}  // namespace engine
