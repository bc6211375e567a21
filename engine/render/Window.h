// The desktop window: GLFW with an OpenGL 3.3 core context, resizable, full-screen toggle and vsync.
// Its input arrives as events that the app wires to the input layer; the render system polls it once a
// frame and writes its framebuffer size into Screen.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/RenderOptions.h"

struct GLFWwindow;

namespace engine {

class Window final : public GraphicsContext {
  public:
    // nullptr with the reason in *error when no window can be opened (no display, no GL 3.3).
    static std::unique_ptr<Window> Open(int width, int height, const RenderOptions& options,
                                        std::string* error);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // GLFW key codes, actions (press, release, repeat) and modifier bits, as GLFW reports them.
    Event<int, int, int> key;
    Event<int, int, int> mouseButton;
    // Window coordinates from the top left.
    Event<double, double> cursorPos;
    Event<double, double> scroll;
    // Unicode code point of typed text.
    Event<unsigned> character;
    // New framebuffer size in pixels.
    Event<int, int> resize;
    Event<> closeRequested;

    // Delivers pending input and window events (raises the events above).
    void PollEvents();
    bool shouldClose() const;
    void SetShouldClose(bool close);
    void SetFullScreen(bool fullScreen);
    bool fullScreen() const { return isFullScreen; }
    void SetVSync(int interval);
    int vsync() const { return swapInterval; }
    void SetTitle(const std::string& title);
    GLFWwindow* handle() const { return window; }

    bool MakeCurrent() override;
    void Present(unsigned source, int width, int height) override;
    std::uint64_t framesFinished() const override { return swaps; }
    int framebufferWidth() const override { return fbWidth; }
    int framebufferHeight() const override { return fbHeight; }
#ifdef __EMSCRIPTEN__
    bool gles() const override { return true; }  // the browser's WebGL 2 runs the ES 3.0 shaders
#else
    bool gles() const override { return false; }
#endif

  private:
    Window() = default;
    void InstallCallbacks();

    GLFWwindow* window = nullptr;
    int fbWidth = 0;
    int fbHeight = 0;
    int swapInterval = -2;
    bool isFullScreen = false;
    std::uint64_t swaps = 0;
    // Windowed placement to return to from full screen.
    int windowedX = 0, windowedY = 0, windowedW = 0, windowedH = 0;
};

}  // namespace engine
