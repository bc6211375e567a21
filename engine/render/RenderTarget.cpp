#include "engine/render/RenderTarget.h"

#include <cstring>

#include "engine/render/GlApi.h"

namespace engine {

namespace {

bool MakeBuffers(int w, int h, int samples, unsigned& fbo, unsigned& color, unsigned& depth) {
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void DeleteBuffers(unsigned& fbo, unsigned& color, unsigned& depth) {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteRenderbuffers(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    fbo = color = depth = 0;
}

}  // namespace

RenderTarget::~RenderTarget() {
    Release();
}

void RenderTarget::Release() {
    DeleteBuffers(resolveFbo, resolveColor, resolveDepth);
    DeleteBuffers(msFbo, msColor, msDepth);
    w = h = 0;
    sampleCount = -1;
}

bool RenderTarget::Ensure(int width, int height, int samples) {
    if (width == w && height == h && samples == sampleCount && resolveFbo) return true;
    Release();
    if (width <= 0 || height <= 0) return false;
    bool ok = MakeBuffers(width, height, 0, resolveFbo, resolveColor, resolveDepth);
    if (ok && samples > 0) ok = MakeBuffers(width, height, samples, msFbo, msColor, msDepth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        Release();
        return false;
    }
    w = width;
    h = height;
    sampleCount = samples;
    return true;
}

void RenderTarget::BindForDrawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo ? msFbo : resolveFbo);
}

void RenderTarget::Resolve() const {
    if (!msFbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
}

void RenderTarget::ScaleInto(const RenderTarget& dest) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dest.msFbo ? dest.msFbo : dest.resolveFbo);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, w, h, 0, 0, dest.w, dest.h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    dest.BindForDrawing();
}

bool RenderTarget::ReadPixels(PixelImage& out) const {
    if (!resolveFbo) return false;
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    out.FlipRows();
    return true;
}

}  // namespace engine
