#include "engine/render/Window.h"

#include "engine/render/GlApi.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

int liveWindows = 0;
std::string lastGlfwError;

void OnGlfwError(int code, const char* text) {
    lastGlfwError = text ? text : "unknown error";
    Log::Warning("GLFW error " + std::to_string(code) + ": " + lastGlfwError);
}

Window* Self(GLFWwindow* w) {
    return static_cast<Window*>(glfwGetWindowUserPointer(w));
}

}  // namespace

std::unique_ptr<Window> Window::Open(int width, int height, const RenderOptions& options,
                                     std::string* error) {
    glfwSetErrorCallback(OnGlfwError);
    if (liveWindows == 0 && !glfwInit()) {
        if (error) *error = "glfwInit failed: " + (lastGlfwError.empty() ? "no display" : lastGlfwError);
        return nullptr;
    }
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_RESIZABLE, options.resizable ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_VISIBLE, options.visible ? GLFW_TRUE : GLFW_FALSE);
    // The renderer multisamples its own framebuffer; the window's is only the blit target.
    glfwWindowHint(GLFW_SAMPLES, 0);
    glfwWindowHint(GLFW_DEPTH_BITS, 0);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);

    GLFWwindow* handle = glfwCreateWindow(width, height, options.title.c_str(), nullptr, nullptr);
    if (!handle) {
        if (liveWindows == 0) glfwTerminate();
        if (error) *error = "glfwCreateWindow failed: " + lastGlfwError;
        return nullptr;
    }
    ++liveWindows;
    std::unique_ptr<Window> w(new Window());
    w->window = handle;
    glfwSetWindowUserPointer(handle, w.get());
    glfwMakeContextCurrent(handle);
    glfwGetFramebufferSize(handle, &w->fbWidth, &w->fbHeight);
    glfwGetWindowPos(handle, &w->windowedX, &w->windowedY);
    w->windowedW = width;
    w->windowedH = height;
    w->InstallCallbacks();
    if (options.fullScreen) w->SetFullScreen(true);
    return w;
}

Window::~Window() {
    if (!window) return;
    glfwDestroyWindow(window);
    if (--liveWindows == 0) glfwTerminate();
}

void Window::InstallCallbacks() {
    glfwSetKeyCallback(
        window, [](GLFWwindow* w, int k, int, int action, int mods) { Self(w)->key.Raise(k, action, mods); });
    glfwSetMouseButtonCallback(window, [](GLFWwindow* w, int button, int action, int mods) {
        Self(w)->mouseButton.Raise(button, action, mods);
    });
    glfwSetCursorPosCallback(window,
                             [](GLFWwindow* w, double x, double y) { Self(w)->cursorPos.Raise(x, y); });
    glfwSetScrollCallback(window, [](GLFWwindow* w, double x, double y) { Self(w)->scroll.Raise(x, y); });
    glfwSetCharCallback(window, [](GLFWwindow* w, unsigned c) { Self(w)->character.Raise(c); });
    glfwSetFramebufferSizeCallback(window, [](GLFWwindow* w, int width, int height) {
        Window* self = Self(w);
        self->fbWidth = width;
        self->fbHeight = height;
        self->resize.Raise(width, height);
    });
    glfwSetWindowCloseCallback(window, [](GLFWwindow* w) { Self(w)->closeRequested.Raise(); });
}

void Window::PollEvents() {
    glfwPollEvents();
}

bool Window::shouldClose() const {
    return glfwWindowShouldClose(window);
}

void Window::SetShouldClose(bool close) {
    glfwSetWindowShouldClose(window, close ? GLFW_TRUE : GLFW_FALSE);
}

void Window::SetFullScreen(bool full) {
    if (full == isFullScreen) return;
    if (full) {
        GLFWmonitor* monitor = glfwGetPrimaryMonitor();
        const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
        if (!mode) {
            Log::Warning("Window: no monitor to go full screen on");
            return;
        }
        glfwGetWindowPos(window, &windowedX, &windowedY);
        glfwGetWindowSize(window, &windowedW, &windowedH);
        glfwSetWindowMonitor(window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    } else {
        glfwSetWindowMonitor(window, nullptr, windowedX, windowedY, windowedW, windowedH, 0);
    }
    isFullScreen = full;
    glfwGetFramebufferSize(window, &fbWidth, &fbHeight);
    // A monitor change may reset the swap interval.
    const int interval = swapInterval;
    swapInterval = -2;
    if (interval >= 0) SetVSync(interval);
}

void Window::SetVSync(int interval) {
    if (interval == swapInterval) return;
    MakeCurrent();
    glfwSwapInterval(interval);
    swapInterval = interval;
}

void Window::SetTitle(const std::string& title) {
    glfwSetWindowTitle(window, title.c_str());
}

bool Window::MakeCurrent() {
    if (glfwGetCurrentContext() != window) glfwMakeContextCurrent(window);
    return true;
}

void Window::Present(unsigned source, int width, int height) {
    if (fbWidth > 0 && fbHeight > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, fbWidth, fbHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glfwSwapBuffers(window);
    ++swaps;
}

}  // namespace engine
