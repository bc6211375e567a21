// A GL context without a window or display server: EGL on Mesa's surfaceless platform. The renderer draws
// into its own framebuffer objects; presenting only finishes the frame. Used by --offscreen runs and
// screenshot tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/GraphicsContext.h"

namespace engine {

class OffscreenContext final : public GraphicsContext {
  public:
    // Desktop GL 3.3 core, falling back to GLES 3.0 (or GLES 3.0 only when asked); nullptr with the reason
    // in *error when EGL cannot give a context here.
    static std::unique_ptr<OffscreenContext> Create(int width, int height, bool gles, std::string* error);
    ~OffscreenContext() override;

    bool MakeCurrent() override;
    // Flushes the frame and waits for the one before it: no swap bounds the queued work here, and a driver
    // that is never flushed keeps every frame's commands and streamed buffers alive.
    void Present(unsigned source, int width, int height) override;
    int framebufferWidth() const override { return width; }
    int framebufferHeight() const override { return height; }
    bool gles() const override { return isGles; }
    // One frame may still be in flight.
    std::uint64_t framesFinished() const override { return finished; }
    void SetSize(int w, int h) {
        width = w;
        height = h;
    }

  private:
    OffscreenContext() = default;
    void* display = nullptr;
    void* context = nullptr;
    int width = 0;
    int height = 0;
    bool isGles = false;
    // A GLsync of the last presented frame.
    void* inFlight = nullptr;
    std::uint64_t finished = 0;
};

}  // namespace engine
