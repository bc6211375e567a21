#include "engine/render/GlRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/QualitySettings.h"
#include "engine/render/Camera.h"
#include "engine/render/GlApi.h"
#include "engine/render/GlShaders.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTarget.h"

namespace engine {

namespace {

// Frames between sweeps for GL copies of meshes and textures that no longer exist.
constexpr int COLLECT_INTERVAL = 120;

Vec3 Rgb(Vec4 c) {
    return Vec3(c);
}

}  // namespace

GlRenderer::~GlRenderer() {
    if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
    if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
}

bool GlRenderer::Init(bool gles, std::string* error) {
    if (!lit.Build(GlShaders::LIT_VERTEX, GlShaders::LIT_FRAGMENT, gles, error)) return false;
    if (!sky.Build(GlShaders::SKY_VERTEX, GlShaders::SKY_FRAGMENT, gles, error)) return false;
    u = LitUniforms{lit.Location("uViewProjection"),
                    lit.Location("uUvTransform"),
                    lit.Location("uColor"),
                    lit.Location("uTexture"),
                    lit.Location("uHasTexture"),
                    lit.Location("uLit"),
                    lit.Location("uAmbient"),
                    lit.Location("uDirectionalCount"),
                    lit.Location("uToLight"),
                    lit.Location("uDirectionalColor"),
                    lit.Location("uPointCount"),
                    lit.Location("uPointPositionRange"),
                    lit.Location("uPointColor"),
                    lit.Location("uCameraPosition"),
                    lit.Location("uFog"),
                    lit.Location("uFogColor")};
    skyInverseViewProjection = sky.Location("uInverseViewProjection");
    skyCameraPosition = sky.Location("uCameraPosition");
    skyZenith = sky.Location("uZenith");
    skyHorizon = sky.Location("uHorizon");
    glGenBuffers(1, &instanceBuffer);
    glGenVertexArrays(1, &emptyVao);
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    renderer = r ? r : "?";
    version = v ? v : "?";
    glGetIntegerv(GL_MAX_SAMPLES, &samplesLimit);
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        if (error) *error = "GL error " + std::to_string(err) + " while setting up the renderer";
        return false;
    }
    return true;
}

void GlRenderer::DrawFrame(const RenderTarget& target, const std::vector<Camera*>& cameras,
                           const std::vector<Light*>& lights, const std::vector<MeshRenderer*>& renderers,
                           bool batching, RenderStats& stats) {
    stats = {};
    target.BindForDrawing();
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, target.width(), target.height());
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (cameras.empty()) {
        // Nothing looks at the scene: a black frame, not last frame's leftovers.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* c : cameras) DrawCamera(target, *c, lights, renderers, batching, stats);
    glDisable(GL_SCISSOR_TEST);
    if (++frames % COLLECT_INTERVAL == 0) cache.Collect();
}

void GlRenderer::DrawCamera(const RenderTarget& target, Camera& camera, const std::vector<Light*>& lights,
                            const std::vector<MeshRenderer*>& renderers, bool batching, RenderStats& stats) {
    ++stats.cameras;
    const Vec4 r = camera.rect;
    const int x = static_cast<int>(std::clamp(r.x, 0.0f, 1.0f) * target.width());
    const int y = static_cast<int>(std::clamp(r.y, 0.0f, 1.0f) * target.height());
    const int w =
        std::min(static_cast<int>(std::clamp(r.z, 0.0f, 1.0f) * target.width()), target.width() - x);
    const int h =
        std::min(static_cast<int>(std::clamp(r.w, 0.0f, 1.0f) * target.height()), target.height() - y);
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);

    // A lower quality draws less far; the fog comes in with it so the cut stays hidden.
    const float quality = QualitySettings::Current().drawDistanceScale;
    const float scale = quality > 0.0f && quality < 1.0f ? quality : 1.0f;
    const Mat4 view = camera.worldToCameraMatrix();
    const Mat4 proj =
        camera.projectionMatrix(static_cast<float>(w) / static_cast<float>(h), camera.farClipPlane * scale);
    const Mat4 viewProj = proj * view;
    const Vec3 eye = camera.transform().position();
    fogUniform = Vec3(RenderSettings::fog ? 1.0f : 0.0f, RenderSettings::fogStartDistance * scale,
                      RenderSettings::fogEndDistance * scale);

    switch (camera.clearFlags) {
        case Camera::ClearFlags::Skybox: {
            const Vec4 h = RenderSettings::EffectiveHorizon();
            glClearColor(h.x, h.y, h.z, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case Camera::ClearFlags::SolidColor:
            glClearColor(camera.backgroundColor.x, camera.backgroundColor.y, camera.backgroundColor.z, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case Camera::ClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case Camera::ClearFlags::Nothing:
            break;
    }

    queue.Build(renderers, viewProj, eye, camera.cullingMask, batching);
    stats.visibleRenderers += queue.visibleCount();
    stats.culledRenderers += queue.culledCount();
    if (queue.instances().empty()) {
        if (camera.clearFlags == Camera::ClearFlags::Skybox) DrawSky(viewProj, eye, stats);
        return;
    }

    lit.Use();
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, &viewProj[0][0]);
    glUniform3fv(u.cameraPosition, 1, &eye[0]);
    const Vec3 ambient = Rgb(RenderSettings::ambientLight);
    glUniform3fv(u.ambient, 1, &ambient[0]);
    const Vec3 fogColor = Rgb(RenderSettings::fogColor);
    glUniform3fv(u.fogColor, 1, &fogColor[0]);
    glUniform1i(u.texture, 0);
    SetLights(lights, eye);

    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(queue.instances().size() * sizeof(RenderQueue::Instance)),
                 queue.instances().data(), GL_STREAM_DRAW);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    DrawBatches(queue.opaque(), stats);
    if (camera.clearFlags == Camera::ClearFlags::Skybox) {
        DrawSky(viewProj, eye, stats);
        lit.Use();
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    }
    glEnable(GL_BLEND);
    // Alpha stays 1 where the frame is opaque, so screenshots do not turn see-through.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawBatches(queue.transparent(), stats);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void GlRenderer::DrawSky(const Mat4& viewProj, Vec3 eye, RenderStats& stats) {
    // After the opaque objects and at the far plane, so the depth test skips every covered pixel.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    sky.Use();
    const Mat4 inv = glm::inverse(viewProj);
    glUniformMatrix4fv(skyInverseViewProjection, 1, GL_FALSE, &inv[0][0]);
    glUniform3fv(skyCameraPosition, 1, &eye[0]);
    const Vec3 zenith = Rgb(RenderSettings::skyColor);
    const Vec3 horizon = Rgb(RenderSettings::EffectiveHorizon());
    glUniform3fv(skyZenith, 1, &zenith[0]);
    glUniform3fv(skyHorizon, 1, &horizon[0]);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
    ++stats.triangles;
}

void GlRenderer::SetLights(const std::vector<Light*>& lights, Vec3 eye) {
    std::vector<const Light*> dirs, points;
    for (const Light* l : lights) (l->type == Light::Type::Directional ? dirs : points).push_back(l);
    std::stable_sort(dirs.begin(), dirs.end(),
                     [](const Light* a, const Light* b) { return a->intensity > b->intensity; });
    // The point lights that matter most here: strong and near the eye.
    auto weight = [eye](const Light* l) {
        const float d = glm::length(l->transform().position() - eye);
        return l->intensity * l->range / (1.0f + d);
    };
    std::stable_sort(points.begin(), points.end(),
                     [&](const Light* a, const Light* b) { return weight(a) > weight(b); });

    Vec3 toLight[Light::MAX_DIRECTIONAL], dirColor[Light::MAX_DIRECTIONAL];
    const int nd = std::min<int>(static_cast<int>(dirs.size()), Light::MAX_DIRECTIONAL);
    for (int i = 0; i < nd; ++i) {
        toLight[i] = -glm::normalize(dirs[i]->transform().forward());
        dirColor[i] = Rgb(dirs[i]->color) * dirs[i]->intensity;
    }
    Vec4 posRange[Light::MAX_POINT];
    Vec3 pointColor[Light::MAX_POINT];
    const int np = std::min<int>(static_cast<int>(points.size()), Light::MAX_POINT);
    for (int i = 0; i < np; ++i) {
        posRange[i] = Vec4(points[i]->transform().position(), std::max(points[i]->range, 1e-3f));
        pointColor[i] = Rgb(points[i]->color) * points[i]->intensity;
    }
    glUniform1i(u.directionalCount, nd);
    if (nd) {
        glUniform3fv(u.toLight, nd, &toLight[0][0]);
        glUniform3fv(u.directionalColor, nd, &dirColor[0][0]);
    }
    glUniform1i(u.pointCount, np);
    if (np) {
        glUniform4fv(u.pointPositionRange, np, &posRange[0][0]);
        glUniform3fv(u.pointColor, np, &pointColor[0][0]);
    }
}

void GlRenderer::DrawBatches(const std::vector<RenderQueue::Batch>& batches, RenderStats& stats) {
    const Material* current = nullptr;
    const int textureLimit = QualitySettings::Current().textureLimit;
    for (const RenderQueue::Batch& b : batches) {
        const GpuResourceCache::GpuMesh* g = cache.Mesh(b.renderer->mesh);
        if (!g) continue;
        const Material& m = *b.material;
        if (&m != current) {
            current = &m;
            glUniform4fv(u.color, 1, &m.color[0]);
            glUniform4f(u.uvTransform, m.textureScale.x, m.textureScale.y, m.textureOffset.x,
                        m.textureOffset.y);
            glUniform1i(u.lit, m.shading == Material::Shading::Lit ? 1 : 0);
            const unsigned tex = m.texture ? cache.Texture(m.texture, textureLimit) : 0;
            glUniform1i(u.hasTexture, tex ? 1 : 0);
            if (tex) {
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, tex);
            }
            if (m.doubleSided)
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
            const Vec3 fog = m.receivesFog ? fogUniform : Vec3(0.0f);
            glUniform3fv(u.fog, 1, &fog[0]);
        }
        glBindVertexArray(g->vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const GLsizei stride = sizeof(RenderQueue::Instance);
        const std::size_t base = static_cast<std::size_t>(b.firstInstance) * stride;
        for (GLuint col = 0; col < 4; ++col)
            glVertexAttribPointer(4 + col, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(base + col * 4 * sizeof(float)));
        for (GLuint col = 0; col < 3; ++col)
            glVertexAttribPointer(8 + col, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(base + offsetof(RenderQueue::Instance, normal) +
                                                          col * 3 * sizeof(float)));
        glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.instanceCount));
        ++stats.drawCalls;
        stats.triangles += static_cast<long long>(g->indexCount / 3) * b.instanceCount;
    }
}

void GlRenderer::PrepareOverlay(const RenderTarget& target) {
    target.BindForDrawing();
    glViewport(0, 0, target.width(), target.height());
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(0);
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE0);
}

unsigned GlRenderer::TextureId(const std::shared_ptr<Texture>& texture) {
    return cache.Texture(texture, QualitySettings::Current().textureLimit);
}

}  // namespace engine
