#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#ifdef __EMSCRIPTEN__
#include <emscripten/html5_webgl.h>
#endif

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/QualitySettings.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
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
constexpr int SHADOW_MAP_SIZE = 1024;
// Receivers sample the map this many texels out along their normal, clear of their own depth.
constexpr float SHADOW_NORMAL_OFFSET_TEXELS = 1.5f;
// The shadows fade out over the last part of the shadow distance instead of ending in a line.
constexpr float SHADOW_FADE_START = 0.85f;
constexpr int TEXTURE_UNIT = 0;
constexpr int SHADOW_UNIT = 1;
constexpr int SPLAT_UNIT = 2;  // control, then the four layers

Vec3 Rgb(Vec4 c) {
    return Vec3(c);
}

// The first enabled directional light that casts shadows, when the quality draws them on this platform.
const Light* ShadowCaster(const std::vector<Light*>& lights) {
    if (QualitySettings::ShadowDistance() <= 0.0f) return nullptr;
    for (const Light* l : lights)
        if (l->type == Light::Type::Directional && l->shadows && l->intensity > 0.0f) return l;
    return nullptr;
}

// What the still casters' map depends on: the fit, and every caster's mesh, material and placement.
std::uint64_t Signature(const RenderQueue& q, const ShadowMap::Fit& fit) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    mix(&fit.viewProjection[0][0], sizeof(Mat4));
    for (const RenderQueue::Batch& b : q.opaque()) {
        const Material& m = *b.material;
        const std::uint64_t ids[] = {b.mesh->id(), b.mesh->version(), m.id(), b.instanceCount,
                                     m.texture ? m.texture->id() : 0, m.texture ? m.texture->version() : 0,
                                     m.doubleSided ? 1u : 0u};
        mix(ids, sizeof ids);
        mix(&m.alphaCutoff, sizeof m.alphaCutoff);
        mix(&m.color.w, sizeof m.color.w);
    }
    mix(q.instances().data(), q.instances().size() * sizeof(RenderQueue::Instance));
    return h;
}

}  // namespace

GlRenderer::~GlRenderer() {
    if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
    if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
    if (whiteTexture) glDeleteTextures(1, &whiteTexture);
}

bool GlRenderer::Init(bool useGles, std::string* error) {
    gles = useGles;
    if (!sky.Build(GlShaders::SKY_VERTEX, GlShaders::SKY_FRAGMENT, gles, error)) return false;
    skyInverseViewProjection = sky.Location("uInverseViewProjection");
    skyCameraPosition = sky.Location("uCameraPosition");
    skyZenith = sky.Location("uZenith");
    skyHorizon = sky.Location("uHorizon");
    glGenBuffers(1, &instanceBuffer);
    glGenVertexArrays(1, &emptyVao);
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    renderer = r ? r : "?";
    version = v ? v : "?";
#ifdef __EMSCRIPTEN__
    // A browser names only itself here; the driver behind it, where the browser tells it, says
    // whether the pictures are drawn in software.
    if (emscripten_webgl_enable_extension(emscripten_webgl_get_current_context(), "WEBGL_debug_renderer_info"))
        if (const char* u = reinterpret_cast<const char*>(glGetString(0x9246 /* UNMASKED_RENDERER_WEBGL */)))
            renderer += std::string(" (") + u + ")";
#endif
    glGetIntegerv(GL_MAX_SAMPLES, &samplesLimit);
    // The richest variant is compiled once here so a broken shader fails the start, not a later frame.
    LitVariant full;
    full.directional = Light::MAX_DIRECTIONAL;
    full.point = Light::MAX_POINT;
    full.spot = Light::MAX_SPOT;
    full.texture = full.fog = full.shadow = full.specular = full.cutout = full.splat = true;
    LitVariant perVertex;
    perVertex.directional = Light::MAX_DIRECTIONAL;
    perVertex.texture = perVertex.fog = perVertex.cutout = perVertex.splat = perVertex.vertexLit = true;
    if (!Lit(full) || !Lit(LitVariant{}) || !Lit(perVertex)) {
        if (error) *error = "lit shader: see the log";
        return false;
    }
    litPrograms.clear();
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        if (error) *error = "GL error " + std::to_string(err) + " while setting up the renderer";
        return false;
    }
    return true;
}

GlRenderer::LitProgram* GlRenderer::Lit(const LitVariant& v) {
    const std::uint32_t key = v.Key();
    auto it = litPrograms.find(key);
    if (it != litPrograms.end()) return it->second.get();
    auto p = std::make_unique<LitProgram>();
    std::string error;
    if (!p->program.Build(GlShaders::LIT_VERTEX, GlShaders::LIT_FRAGMENT, gles, &error, v.Defines())) {
        // Logged once; the draws that want it are skipped.
        Log::Error("GlRenderer: lit shader variant " + std::to_string(key) + " does not build: " + error);
        litPrograms.emplace(key, nullptr);
        return nullptr;
    }
    GlProgram& g = p->program;
    p->viewProjection = g.Location("uViewProjection");
    p->uvTransform = g.Location("uUvTransform");
    p->color = g.Location("uColor");
    p->emission = g.Location("uEmission");
    p->alphaCutoff = g.Location("uAlphaCutoff");
    p->ambient = g.Location("uAmbient");
    p->toLight = g.Location("uToLight");
    p->directionalColor = g.Location("uDirectionalColor");
    p->pointPositionRange = g.Location("uPointPositionRange");
    p->pointColor = g.Location("uPointColor");
    p->spotPositionRange = g.Location("uSpotPositionRange");
    p->spotColor = g.Location("uSpotColor");
    p->spotDirection = g.Location("uSpotDirection");
    p->spotEdge = g.Location("uSpotEdge");
    p->specular = g.Location("uSpecular");
    p->shadowMatrix = g.Location("uShadowMatrix");
    p->shadowNormalOffset = g.Location("uShadowNormalOffset");
    p->shadowParams = g.Location("uShadowParams");
    p->cameraPosition = g.Location("uCameraPosition");
    p->fog = g.Location("uFog");
    p->fogColor = g.Location("uFogColor");
    p->splatTiling = g.Location("uSplatTiling");
    g.Use();
    glUniform1i(g.Location("uTexture"), TEXTURE_UNIT);
    glUniform1i(g.Location("uShadowMap"), SHADOW_UNIT);
    glUniform1i(g.Location("uSplatControl"), SPLAT_UNIT);
    for (int i = 0; i < 4; ++i)
        glUniform1i(g.Location(("uSplatLayer" + std::to_string(i)).c_str()), SPLAT_UNIT + 1 + i);
    LitProgram* raw = p.get();
    litPrograms.emplace(key, std::move(p));
    return raw;
}

GlRenderer::DepthProgram* GlRenderer::Depth(bool cutout, bool texture) {
    std::unique_ptr<DepthProgram>& slot = depthPrograms[(cutout ? 1 : 0) + (cutout && texture ? 2 : 0)];
    if (slot) return slot->program.id() ? slot.get() : nullptr;
    slot = std::make_unique<DepthProgram>();
    std::string defines = cutout ? "#define CUTOUT\n" : "";
    if (cutout && texture) defines += "#define TEXTURE\n";
    std::string error;
    if (!slot->program.Build(GlShaders::SHADOW_VERTEX, GlShaders::SHADOW_FRAGMENT, gles, &error, defines)) {
        Log::Error("GlRenderer: shadow shader does not build: " + error);
        return nullptr;
    }
    GlProgram& g = slot->program;
    slot->viewProjection = g.Location("uViewProjection");
    slot->uvTransform = g.Location("uUvTransform");
    slot->alpha = g.Location("uAlpha");
    slot->alphaCutoff = g.Location("uAlphaCutoff");
    g.Use();
    glUniform1i(g.Location("uTexture"), TEXTURE_UNIT);
    return slot.get();
}

void GlRenderer::DrawFrame(const RenderTarget& target, const RenderTarget* scene,
                           const std::vector<Camera*>& cameras, const std::vector<Light*>& lights,
                           const std::vector<MeshRenderer*>& renderers, const std::vector<PixelBox>& covered,
                           bool batching, RenderStats& stats) {
    stats = {};
    target.BindForDrawing();
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, target.width(), target.height());
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const bool anyOnScreen =
        std::any_of(cameras.begin(), cameras.end(), [](const Camera* c) { return !c->targetTexture; });
    if (!anyOnScreen) {
        // Nothing looks at the scene: a black frame, not last frame's leftovers.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    const RenderTarget& screen = anyOnScreen && scene ? *scene : target;
    for (Camera* c : cameras) DrawCamera(screen, *c, lights, renderers, covered, batching, stats);
    glDisable(GL_SCISSOR_TEST);
    if (&screen != &target) {
        screen.Resolve();
        screen.ScaleInto(target);
    }
    target.BindForDrawing();
    stats.shaderVariants = static_cast<int>(litPrograms.size());
    if (++frames % COLLECT_INTERVAL == 0) {
        cache.Collect();
        std::erase_if(stillShadows, [this](const auto& e) { return frames - e.second->lastFrame > COLLECT_INTERVAL; });
    }
}

void GlRenderer::DrawCamera(const RenderTarget& screen, Camera& camera, const std::vector<Light*>& lights,
                            const std::vector<MeshRenderer*>& renderers, const std::vector<PixelBox>& covered,
                            bool batching, RenderStats& stats) {
    int fullW = screen.width(), fullH = screen.height();
    unsigned framebuffer = 0;
    if (camera.targetTexture) {
        const GpuResourceCache::GpuTarget* t = cache.Target(camera.targetTexture);
        if (!t) return;
        framebuffer = t->framebuffer;
        fullW = t->width;
        fullH = t->height;
    }
    ++stats.cameras;
    const Vec4 r = camera.rect;
    const int x = static_cast<int>(std::clamp(r.x, 0.0f, 1.0f) * fullW);
    const int y = static_cast<int>(std::clamp(r.y, 0.0f, 1.0f) * fullH);
    const int w = std::min(static_cast<int>(std::clamp(r.z, 0.0f, 1.0f) * fullW), fullW - x);
    const int h = std::min(static_cast<int>(std::clamp(r.w, 0.0f, 1.0f) * fullH), fullH - y);
    if (w <= 0 || h <= 0) return;

    // A lower quality draws less far (the fog comes in with it).
    const float quality = QualitySettings::Current().drawDistanceScale;
    const float scale = quality > 0.0f && quality < 1.0f ? quality : 1.0f;
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    const float farClip = camera.farClipPlane * scale;
    const Mat4 view = camera.worldToCameraMatrix();
    const Mat4 proj = camera.projectionMatrix(aspect, farClip);
    const Mat4 viewProj = proj * view;
    const Vec3 eye = camera.transform().position();

    const Light* sun = ShadowCaster(lights);
    const bool shadow = sun && DrawShadowMap(camera, aspect, farClip, *sun, renderers, batching, stats);

    if (framebuffer)
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    else
        screen.BindForDrawing();
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);

    switch (camera.clearFlags) {
        case Camera::ClearFlags::Skybox: {
            const Vec4 horizon = RenderSettings::EffectiveHorizon();
            glClearColor(horizon.x, horizon.y, horizon.z, 1.0f);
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
    if (!framebuffer) MarkCovered(covered, x, y, w, h, stats);

    selection.SetLocalLimit(QualitySettings::LocalLightLimit());
    selection.Begin(lights, Frustum(viewProj), eye, shadow ? sun : nullptr);
    queue.Build(renderers, viewProj, eye, camera.cullingMask, batching, &selection);
    stats.visibleRenderers += queue.visibleCount();
    stats.culledRenderers += queue.culledCount();
    if (queue.instances().empty()) {
        if (camera.clearFlags == Camera::ClearFlags::Skybox) DrawSky(viewProj, eye, stats);
        return;
    }

    passUniforms.viewProjection = viewProj;
    passUniforms.eye = eye;
    passUniforms.fog = RenderSettings::DrawnFog();
    passUniforms.shadow = shadow;
    ++passCount;
    if (shadow) {
        glActiveTexture(GL_TEXTURE0 + SHADOW_UNIT);
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        glActiveTexture(GL_TEXTURE0);
    }
    UploadInstances(queue);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    DrawBatches(queue.opaque(), stats);
    if (camera.clearFlags == Camera::ClearFlags::Skybox) {
        DrawSky(viewProj, eye, stats);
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
    glUseProgram(0);
}

void GlRenderer::MarkCovered(const std::vector<PixelBox>& covered, int x, int y, int w, int h,
                             RenderStats& stats) {
    if (covered.empty()) return;
    glClearDepthf(0.0f);
    for (const PixelBox& b : covered) {
        const int x0 = std::max(b.x, x), y0 = std::max(b.y, y);
        const int x1 = std::min(b.x + b.width, x + w), y1 = std::min(b.y + b.height, y + h);
        if (x1 <= x0 || y1 <= y0) continue;
        glScissor(x0, y0, x1 - x0, y1 - y0);
        glClear(GL_DEPTH_BUFFER_BIT);
        stats.coveredPixels += static_cast<long long>(x1 - x0) * (y1 - y0);
    }
    glClearDepthf(1.0f);
    glScissor(x, y, w, h);
}

bool GlRenderer::DrawShadowMap(const Camera& camera, float aspect, float farClip, const Light& sun,
                               const std::vector<MeshRenderer*>& renderers, bool batching, RenderStats& stats) {
    const float distance = QualitySettings::ShadowDistance();
    const ShadowMap::Fit fit =
        ShadowMap::FitToView(camera, aspect, farClip, distance, sun.transform().forward(), SHADOW_MAP_SIZE);
    // The eye for front-to-back order: far out on the sun's side.
    const Vec3 sunEye = fit.center - glm::normalize(sun.transform().forward()) * (fit.radius + 1000.0f);
    const std::uint32_t mask = camera.cullingMask & sun.cullingMask;
    stillCasters.Build(renderers, fit.viewProjection, sunEye, mask, batching, nullptr,
                       RenderQueue::Pass::StillShadowCasters);
    movingCasters.Build(renderers, fit.viewProjection, sunEye, mask, batching, nullptr,
                        RenderQueue::Pass::MovingShadowCasters);
    if (stillCasters.instances().empty() && movingCasters.instances().empty()) return false;
    // The second map only once something moves.
    std::unique_ptr<StillShadow>& still = stillShadows[&camera];
    if (!still) still = std::make_unique<StillShadow>();
    still->lastFrame = frames;
    ShadowMap& stillMap = still->map;
    if (!stillMap.Ensure(SHADOW_MAP_SIZE) ||
        (!movingCasters.instances().empty() && !liveMap.Ensure(SHADOW_MAP_SIZE))) {
        static bool logged = false;
        if (!logged) Log::Error("GlRenderer: the GL refuses a depth texture for the shadow map; no shadows");
        logged = true;
        still->signature = 0;
        return false;
    }
    passUniforms.shadowFit = fit;
    passUniforms.shadowDistance = std::min(distance, farClip);
    ++stats.shadowMaps;
    const std::uint64_t signature = Signature(stillCasters, fit);
    if (signature != still->signature) {
        stillMap.BeginDrawing();
        PrepareDepthPass();
        UploadInstances(stillCasters);
        DrawDepthBatches(stillCasters, stats);
        still->signature = signature;
        ++stats.stillShadowRedraws;
    }
    shadowTexture = stillMap.texture();
    if (!movingCasters.instances().empty()) {
        liveMap.BeginDrawingOver(stillMap);
        PrepareDepthPass();
        UploadInstances(movingCasters);
        DrawDepthBatches(movingCasters, stats);
        stats.movingShadowCasters += static_cast<int>(movingCasters.instances().size());
        shadowTexture = liveMap.texture();
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    return true;
}

void GlRenderer::PrepareDepthPass() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Slope-scaled: steep faces need more push than flat ones to stay clear of their own depth.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 2.0f);
}

void GlRenderer::UploadInstances(const RenderQueue& q) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(q.instances().size() * sizeof(RenderQueue::Instance)),
                 q.instances().data(), GL_STREAM_DRAW);
}

void GlRenderer::BindInstances(const GpuResourceCache::GpuMesh& g, const RenderQueue::Batch& b) {
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const GLsizei stride = sizeof(RenderQueue::Instance);
    const std::size_t base = static_cast<std::size_t>(b.firstInstance) * stride;
    for (GLuint col = 0; col < 4; ++col)
        glVertexAttribPointer(4 + col, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + col * 4 * sizeof(float)));
    for (GLuint col = 0; col < 3; ++col)
        glVertexAttribPointer(
            8 + col, 3, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<void*>(base + offsetof(RenderQueue::Instance, normal) + col * 3 * sizeof(float)));
}

void GlRenderer::ApplyCulling(const Material& m) {
    if (m.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
}

void GlRenderer::DrawDepthBatches(const RenderQueue& q, RenderStats& stats) {
    const int textureLimit = QualitySettings::Current().textureLimit;
    const DepthProgram* current = nullptr;
    const Material* currentMaterial = nullptr;
    for (const RenderQueue::Batch& b : q.opaque()) {
        const GpuResourceCache::GpuMesh* g = cache.Mesh(b.renderer->mesh);
        if (!g) continue;
        const Material& m = *b.material;
        const bool cutout = m.alphaCutoff > 0.0f;
        const unsigned tex = cutout && m.texture ? cache.Texture(m.texture, textureLimit) : 0;
        DepthProgram* p = Depth(cutout, tex != 0);
        if (!p) continue;
        if (p != current) {
            current = p;
            currentMaterial = nullptr;
            p->program.Use();
            glUniformMatrix4fv(p->viewProjection, 1, GL_FALSE, &passUniforms.shadowFit.viewProjection[0][0]);
        }
        if (&m != currentMaterial) {
            currentMaterial = &m;
            ApplyCulling(m);
            if (cutout) {
                glUniform4f(p->uvTransform, m.textureScale.x, m.textureScale.y, m.textureOffset.x,
                            m.textureOffset.y);
                glUniform1f(p->alpha, m.color.w);
                glUniform1f(p->alphaCutoff, m.alphaCutoff);
                if (tex) {
                    glActiveTexture(GL_TEXTURE0 + TEXTURE_UNIT);
                    glBindTexture(GL_TEXTURE_2D, tex);
                }
            }
        }
        BindInstances(*g, b);
        glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.instanceCount));
        ++stats.shadowDrawCalls;
        stats.shadowCasters += static_cast<int>(b.instanceCount);
        stats.shadowTriangles += static_cast<long long>(g->indexCount / 3) * b.instanceCount;
    }
}

void GlRenderer::SetPassUniforms(LitProgram& p) {
    p.pass = passCount;
    const PassUniforms& u = passUniforms;
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, &u.viewProjection[0][0]);
    glUniform3fv(p.cameraPosition, 1, &u.eye[0]);
    const Vec3 ambient = Rgb(RenderSettings::ambientLight);
    glUniform3fv(p.ambient, 1, &ambient[0]);
    glUniform3fv(p.fog, 1, &u.fog[0]);
    const Vec3 fogColor = Rgb(RenderSettings::fogColor);
    glUniform3fv(p.fogColor, 1, &fogColor[0]);
    if (u.shadow) {
        glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, &u.shadowFit.textureMatrix[0][0]);
        glUniform1f(p.shadowNormalOffset, u.shadowFit.texelSize * SHADOW_NORMAL_OFFSET_TEXELS);
        glUniform3f(p.shadowParams, 1.0f / static_cast<float>(SHADOW_MAP_SIZE),
                    u.shadowDistance * SHADOW_FADE_START, u.shadowDistance);
    }
}

void GlRenderer::SetMaterial(LitProgram& p, const LitVariant& v, const Material& m) {
    glUniform4fv(p.color, 1, &m.color[0]);
    glUniform3fv(p.emission, 1, &m.emission[0]);
    glUniform4f(p.uvTransform, m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y);
    if (v.cutout) glUniform1f(p.alphaCutoff, m.alphaCutoff);
    if (v.specular)
        glUniform2f(p.specular, m.specular, std::exp2(1.0f + 10.0f * std::clamp(m.smoothness, 0.0f, 1.0f)));
    const int textureLimit = QualitySettings::Current().textureLimit;
    // Uploading binds on the active unit, so every texture is made ready before the units are set.
    const unsigned mainId = v.texture ? cache.Texture(m.texture, textureLimit) : 0;
    unsigned ids[5] = {};
    if (v.splat) {
        ids[0] = cache.Texture(m.splatControl, textureLimit);
        for (int i = 0; i < 4; ++i)
            ids[1 + i] = m.splatLayers[i] ? cache.Texture(m.splatLayers[i], textureLimit) : whiteTexture;
    }
    if (v.texture) {
        glActiveTexture(GL_TEXTURE0 + TEXTURE_UNIT);
        glBindTexture(GL_TEXTURE_2D, mainId ? mainId : whiteTexture);
    }
    if (v.splat) {
        for (int i = 0; i < 5; ++i) {
            glActiveTexture(GL_TEXTURE0 + SPLAT_UNIT + i);
            glBindTexture(GL_TEXTURE_2D, ids[i] ? ids[i] : whiteTexture);
        }
        glUniform2fv(p.splatTiling, 4, &m.splatTiling[0][0]);
    }
    glActiveTexture(GL_TEXTURE0);
    ApplyCulling(m);
}

void GlRenderer::SetLights(LitProgram& p, std::uint64_t mask) {
    Vec3 toLight[Light::MAX_DIRECTIONAL], dirColor[Light::MAX_DIRECTIONAL];
    Vec4 pointPos[Light::MAX_POINT], spotPos[Light::MAX_SPOT], spotDir[Light::MAX_SPOT];
    Vec3 pointColor[Light::MAX_POINT], spotColor[Light::MAX_SPOT];
    float spotEdge[Light::MAX_SPOT];
    int nd = 0, np = 0, ns = 0;
    const auto& lights = selection.candidates();
    for (std::size_t i = 0; i < lights.size(); ++i) {
        if (!(mask >> i & 1)) continue;
        const Light& l = *lights[i];
        const Vec3 color = Rgb(l.color) * l.intensity;
        switch (l.type) {
            case Light::Type::Directional:
                toLight[nd] = -glm::normalize(l.transform().forward());
                dirColor[nd++] = color;
                break;
            case Light::Type::Point:
                pointPos[np] = Vec4(l.transform().position(), std::max(l.range, 1e-3f));
                pointColor[np++] = color;
                break;
            case Light::Type::Spot: {
                const float outer = std::clamp(l.spotAngle, 0.1f, 179.0f) * 0.5f * Math::Deg2Rad;
                const float inner = std::clamp(l.innerSpotAngle * 0.5f * Math::Deg2Rad, 0.0f, outer);
                const float cosOuter = std::cos(outer), cosInner = std::cos(inner);
                spotPos[ns] = Vec4(l.transform().position(), std::max(l.range, 1e-3f));
                spotDir[ns] = Vec4(glm::normalize(l.transform().forward()), cosOuter);
                // A hard edge when inner and outer meet.
                spotEdge[ns] = 1.0f / std::max(cosInner - cosOuter, 1e-4f);
                spotColor[ns++] = color;
                break;
            }
        }
    }
    if (nd) {
        glUniform3fv(p.toLight, nd, &toLight[0][0]);
        glUniform3fv(p.directionalColor, nd, &dirColor[0][0]);
    }
    if (np) {
        glUniform4fv(p.pointPositionRange, np, &pointPos[0][0]);
        glUniform3fv(p.pointColor, np, &pointColor[0][0]);
    }
    if (ns) {
        glUniform4fv(p.spotPositionRange, ns, &spotPos[0][0]);
        glUniform4fv(p.spotDirection, ns, &spotDir[0][0]);
        glUniform3fv(p.spotColor, ns, &spotColor[0][0]);
        glUniform1fv(p.spotEdge, ns, spotEdge);
    }
}

void GlRenderer::DrawBatches(const std::vector<RenderQueue::Batch>& batches, RenderStats& stats) {
    LitProgram* current = nullptr;
    const Material* currentMaterial = nullptr;
    std::uint64_t currentLights = 0;
    const bool vertexLighting = QualitySettings::VertexLighting();
    for (const RenderQueue::Batch& b : batches) {
        const GpuResourceCache::GpuMesh* g = cache.Mesh(b.renderer->mesh);
        if (!g) continue;
        const Material& m = *b.material;
        LitVariant v;
        v.lit = m.shading == Material::Shading::Lit;
        if (v.lit) {
            const LightSelection::Counts c = selection.Count(b.lights);
            v.directional = c.directional;
            v.point = c.point;
            v.spot = c.spot;
            v.shadow = passUniforms.shadow && b.receiveShadows && selection.firstCastsShadow() && (b.lights & 1);
            v.specular = m.specular > 0.0f && c.directional > 0;
        }
        v.texture = m.texture != nullptr;
        v.fog = passUniforms.fog.x > 0.5f && m.receivesFog;
        v.cutout = m.alphaCutoff > 0.0f;
        v.splat = m.splatControl != nullptr;
        v.vertexLit = vertexLighting && !m.doubleSided && !v.shadow && !v.specular && v.point == 0 && v.spot == 0;
        LitProgram* p = Lit(v);
        if (!p) continue;
        if (p != current) {
            current = p;
            currentMaterial = nullptr;
            p->program.Use();
            if (p->pass != passCount) SetPassUniforms(*p);
        }
        if (&m != currentMaterial) {
            currentMaterial = &m;
            SetMaterial(*p, v, m);
            currentLights = ~b.lights;
        }
        if (v.lit && b.lights != currentLights) {
            currentLights = b.lights;
            SetLights(*p, b.lights);
        }
        BindInstances(*g, b);
        glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.instanceCount));
        ++stats.drawCalls;
        stats.triangles += static_cast<long long>(g->indexCount / 3) * b.instanceCount;
        if (v.vertexLit) ++stats.vertexLitDraws;
        if (const int local = v.point + v.spot; local > 0) {
            ++stats.localLitDraws;
            stats.maxLocalLightsPerDraw = std::max(stats.maxLocalLightsPerDraw, local);
        }
    }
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

bool GlRenderer::ReadTexture(const std::shared_ptr<Texture>& texture, PixelImage& out) {
    const GpuResourceCache::GpuTarget* t = cache.Target(texture);
    if (!t) return false;
    out.width = t->width;
    out.height = t->height;
    out.rgba.resize(static_cast<std::size_t>(t->width) * t->height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t->framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, t->width, t->height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    out.FlipRows();
    return true;
}

}  // namespace engine
