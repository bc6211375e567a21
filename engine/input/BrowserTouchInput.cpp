#include "engine/input/BrowserTouchInput.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "engine/input/Input.h"

namespace engine {
namespace {

// The canvas's drawing size over its size on the page: touches come in page pixels.
EM_JS(double, ringline_canvas_scale_x, (), {
    var c = Module.canvas;
    return c && c.clientWidth ? c.width / c.clientWidth : 1;
});
EM_JS(double, ringline_canvas_scale_y, (), {
    var c = Module.canvas;
    return c && c.clientHeight ? c.height / c.clientHeight : 1;
});
EM_JS(int, ringline_canvas_height, (), { return Module.canvas ? Module.canvas.height : 0; });
// The window layer's own touch handling turns the first finger into the mouse: with every finger a
// touch of its own, that would press twice.
EM_JS(void, ringline_stop_touch_as_mouse, (), {
    var c = Module.canvas;
    if (!c || typeof GLFW === "undefined") return;
    ["touchmove", "touchstart", "touchcancel", "touchend"].forEach(function(name) {
        c.removeEventListener(name, name === "touchmove" ? GLFW.onMousemove
                                  : name === "touchstart" ? GLFW.onMouseButtonDown : GLFW.onMouseButtonUp, true);
    });
});

EM_BOOL OnTouch(int eventType, const EmscriptenTouchEvent* e, void*) {
    TouchPhase phase = TouchPhase::Moved;
    switch (eventType) {
        case EMSCRIPTEN_EVENT_TOUCHSTART: phase = TouchPhase::Began; break;
        case EMSCRIPTEN_EVENT_TOUCHEND: phase = TouchPhase::Ended; break;
        case EMSCRIPTEN_EVENT_TOUCHCANCEL: phase = TouchPhase::Canceled; break;
        default: break;
    }
    const double sx = ringline_canvas_scale_x();
    const double sy = ringline_canvas_scale_y();
    const int height = ringline_canvas_height();
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        // The input layer counts from the bottom left.
        const Vec2 at{static_cast<float>(t.targetX * sx), static_cast<float>(height - t.targetY * sy)};
        Input::InjectTouch(static_cast<int>(t.identifier), phase, at);
    }
    return EM_TRUE;  // no scrolling, zooming or emulated mouse events on the game's canvas
}

}  // namespace

void BrowserTouchInput::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    ringline_stop_touch_as_mouse();
    const char* canvas = "#canvas";
    emscripten_set_touchstart_callback(canvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(canvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(canvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(canvas, nullptr, EM_TRUE, OnTouch);
}

}  // namespace engine
#else
namespace engine {
void BrowserTouchInput::Install() {}
}  // namespace engine
#endif
