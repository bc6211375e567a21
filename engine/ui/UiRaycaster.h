// Finds the graphics under a screen point, top-most first, for the event system and for code that asks
// what the pointer is over. Only shown, unculled pointer targets inside their clip count.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;

struct UiRaycaster {
    struct Result {
        Graphic* graphic = nullptr;
        GameObject* gameObject = nullptr;
        Canvas* canvas = nullptr;
        // The hit in the graphic's own space.
        Vec2 localPoint{0.0f};
    };

    // screen is in pixels from the bottom left.
    static std::vector<Result> RaycastAll(Vec2 screen);
    // nullptr when nothing is hit.
    static GameObject* RaycastTop(Vec2 screen);
};

}  // namespace engine
