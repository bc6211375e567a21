// A GL context the renderer draws with: a window (GLFW) or an offscreen one (EGL). The renderer always
// draws into its own framebuffer; the context only has to show that framebuffer when the frame is done.
#pragma once

#include <cstdint>

namespace engine {

class GraphicsContext {
  public:
    virtual ~GraphicsContext() = default;
    virtual bool MakeCurrent() = 0;
    // Shows the finished frame held in the framebuffer object `source`.
    virtual void Present(unsigned source, int width, int height) = 0;
    // Frames the GL has finished after Present (a window counts its swaps).
    virtual std::uint64_t framesFinished() const = 0;
    virtual int framebufferWidth() const = 0;
    virtual int framebufferHeight() const = 0;
    // OpenGL ES 3 (or WebGL2) rather than desktop core profile: changes the shader header.
    virtual bool gles() const = 0;
};

}  // namespace engine
