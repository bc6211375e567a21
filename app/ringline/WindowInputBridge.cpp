#include "app/ringline/WindowInputBridge.h"

#include <GLFW/glfw3.h>

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/Window.h"

namespace ringline {

WindowInputBridge::WindowInputBridge(engine::Window& w) : window(w) {
    key = window.key.Add([](int k, int action, int) {
        if (action == GLFW_REPEAT) return;
        engine::Input::InjectKey(static_cast<engine::Key>(k), action == GLFW_PRESS);
    });
    button = window.mouseButton.Add(
        [](int b, int action, int) { engine::Input::InjectMouseButton(b, action == GLFW_PRESS); });
    // The window counts from the top left; the input layer from the bottom left.
    cursor = window.cursorPos.Add([](double x, double y) {
        engine::Input::InjectMousePosition({static_cast<float>(x), static_cast<float>(engine::Screen::height - y)});
    });
    scroll = window.scroll.Add(
        [](double dx, double dy) { engine::Input::InjectScroll({static_cast<float>(dx), static_cast<float>(dy)}); });
    close = window.closeRequested.Add([] { engine::Application::Quit(); });
}

WindowInputBridge::~WindowInputBridge() {
    window.key.Remove(key);
    window.mouseButton.Remove(button);
    window.cursorPos.Remove(cursor);
    window.scroll.Remove(scroll);
    window.closeRequested.Remove(close);
}

}  // namespace ringline
