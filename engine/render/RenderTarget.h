// The framebuffers a frame is drawn into: a multisampled one when anti-aliasing is on, resolved into a
// single-sampled one that is presented, read back for screenshots and kept until the next frame. A second,
// smaller one holds the 3D scene when it is drawn below the screen's resolution.
#pragma once

#include "engine/render/PixelImage.h"

namespace engine {

class RenderTarget {
  public:
    RenderTarget() = default;
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;
    ~RenderTarget();

    // Rebuilds the buffers when the size or sample count differ; false if the GL refuses them.
    bool Ensure(int width, int height, int samples);
    void BindForDrawing() const;
    // Copies the multisampled frame into the resolved one (nothing to do without multisampling).
    void Resolve() const;
    // Stretches the resolved picture over the whole of `dest` with linear filtering (colour only).
    void ScaleInto(const RenderTarget& dest) const;
    unsigned resolvedFramebuffer() const { return resolveFbo; }
    bool ReadPixels(PixelImage& out) const;

    int width() const { return w; }
    int height() const { return h; }
    int samples() const { return sampleCount; }

  private:
    void Release();
    unsigned resolveFbo = 0, resolveColor = 0, resolveDepth = 0;
    unsigned msFbo = 0, msColor = 0, msDepth = 0;
    int w = 0, h = 0, sampleCount = -1;
};

}  // namespace engine
