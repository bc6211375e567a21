// A GL context without a window or display server: EGL on Mesa's surfaceless platform. The renderer draws
// into its own framebuffer objects, so nothing is presented. Used by --offscreen runs and screenshot tests.
#pragma once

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
    void Present(unsigned, int, int) override {}
    int framebufferWidth() const override { return width; }
    int framebufferHeight() const override { return height; }
    bool gles() const override { return isGles; }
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
};

}  // namespace engine
