// The GL back end's drawing: for each camera the clear, opaque batches (instanced), the sky behind them,
// then transparent objects back to front, lit by the enabled lights and fogged by RenderSettings.
// Owned by RenderSystem, which makes its context current before every call.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/GlProgram.h"
#include "engine/render/GpuResourceCache.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderStats.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class RenderTarget;
class Texture;

class GlRenderer {
  public:
    GlRenderer() = default;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;
    ~GlRenderer();

    // Compiles the shaders; false with the reason in *error.
    bool Init(bool gles, std::string* error);
    // Draws the cameras (already in depth order) into the bound target.
    void DrawFrame(const RenderTarget& target, const std::vector<Camera*>& cameras,
                   const std::vector<Light*>& lights, const std::vector<MeshRenderer*>& renderers,
                   bool batching, RenderStats& stats);
    // Known GL state for an overlay: whole target, no depth test, alpha blending, no culling.
    void PrepareOverlay(const RenderTarget& target);
    unsigned TextureId(const std::shared_ptr<Texture>& texture);

    const std::string& rendererName() const { return renderer; }
    const std::string& versionName() const { return version; }
    int maxSamples() const { return samplesLimit; }
    // Mesa's CPU rasterisers: fill rate is the budget there.
    bool softwareRasteriser() const {
        return renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos;
    }

  private:
    struct LitUniforms {
        int viewProjection, uvTransform, color, texture, hasTexture, lit, ambient, directionalCount, toLight,
            directionalColor, pointCount, pointPositionRange, pointColor, cameraPosition, fog, fogColor;
    };
    void DrawCamera(const RenderTarget& target, Camera& camera, const std::vector<Light*>& lights,
                    const std::vector<MeshRenderer*>& renderers, bool batching, RenderStats& stats);
    void DrawBatches(const std::vector<RenderQueue::Batch>& batches, RenderStats& stats);
    void SetLights(const std::vector<Light*>& lights, Vec3 eye);
    void DrawSky(const Mat4& viewProjection, Vec3 eye, RenderStats& stats);

    GlProgram lit;
    GlProgram sky;
    LitUniforms u{};
    int skyInverseViewProjection = -1, skyCameraPosition = -1, skyZenith = -1, skyHorizon = -1;
    GpuResourceCache cache;
    RenderQueue queue;
    unsigned instanceBuffer = 0;
    unsigned emptyVao = 0;
    std::string renderer;
    std::string version;
    int samplesLimit = 0;
    // On (1 or 0), start and end of the fog for the camera being drawn.
    Vec3 fogUniform{0.0f};
    int frames = 0;
};

}  // namespace engine
