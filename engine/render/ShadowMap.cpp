#include "engine/render/ShadowMap.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/GlApi.h"

namespace engine {

ShadowMap::~ShadowMap() {
    Release();
}

void ShadowMap::Release() {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (depthTexture) glDeleteTextures(1, &depthTexture);
    framebuffer = depthTexture = 0;
    mapSize = 0;
}

ShadowMap::Fit ShadowMap::FitToView(const Camera& camera, float aspect, float farClip, float distance,
                                    Vec3 lightForward, int size) {
    const float n = std::max(camera.nearClipPlane, 1e-3f);
    const float f = std::max(std::min(distance, farClip), n * 1.01f);
    const Mat4 inverse = glm::inverse(camera.projectionMatrix(aspect, f) * camera.worldToCameraMatrix());
    Vec3 corners[8];
    Vec3 mean(0.0f);
    for (int i = 0; i < 8; ++i) {
        Vec4 p = inverse * Vec4(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f, 1.0f);
        corners[i] = Vec3(p) / p.w;
        mean += corners[i];
    }
    mean /= 8.0f;
    float radius = 0.0f;
    for (const Vec3& c : corners) radius = std::max(radius, glm::length(c - mean));
    // Whole metres: rounding noise in the corners must not change the texel size from frame to frame.
    // Grown by the snapping step so the view's slice stays inside wherever the centre snaps to.
    radius = std::ceil(radius * (1.0f + 1.0f / REGION_STEPS));

    const Vec3 forward = glm::normalize(lightForward);
    const Vec3 up = std::abs(forward.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const Mat4 rotation = glm::lookAtLH(Vec3(0.0f), forward, up);
    const int mapSize = std::max(size, REGION_STEPS * 2);
    const float texel = 2.0f * radius / static_cast<float>(mapSize);
    const float step = texel * static_cast<float>(mapSize / (2 * REGION_STEPS));
    Vec3 local = Vec3(rotation * Vec4(mean, 1.0f));
    local.x = std::round(local.x / step) * step;
    local.y = std::round(local.y / step) * step;
    // Along the sun too: a centre sliding towards it changes no texel but every depth, which would have
    // the still casters redrawn every frame a camera glides.
    local.z = std::round(local.z / step) * step;
    const Vec3 center = Vec3(glm::inverse(rotation) * Vec4(local, 1.0f));

    Fit fit;
    const Mat4 view = glm::lookAtLH(center - forward * (radius + CASTER_REACH), center, up);
    const Mat4 projection = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, 2.0f * radius + CASTER_REACH);
    fit.viewProjection = projection * view;
    const Mat4 bias = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
    fit.textureMatrix = bias * fit.viewProjection;
    fit.texelSize = texel;
    fit.center = center;
    fit.radius = radius;
    return fit;
}

bool ShadowMap::Ensure(int size) {
    if (size == mapSize && framebuffer) return true;
    Release();
    glGenTextures(1, &depthTexture);
    glBindTexture(GL_TEXTURE_2D, depthTexture);
    // 16 bits give millimetres over the map's few hundred metres of depth, at half the memory of 24.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                 nullptr);
    // Linear filtering of a compared depth texture blends 2x2 comparisons: soft edges at no extra taps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        Release();
        return false;
    }
    mapSize = size;
    return true;
}

void ShadowMap::BeginDrawingOver(const ShadowMap& other) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, other.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glBlitFramebuffer(0, 0, mapSize, mapSize, 0, 0, mapSize, mapSize, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, mapSize, mapSize);
}

void ShadowMap::BeginDrawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, mapSize, mapSize);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace engine
