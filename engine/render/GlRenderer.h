// The GL back end's drawing: for each camera (into the screen's target or its own target texture) the sun's
// shadow map, the clear, opaque batches (instanced, nearest first), the sky behind them, then transparent
// objects back to front, lit by the lights that reach each object and fogged by RenderSettings. Each draw
// uses a variant of the lit shader compiled for its light counts and features. Owned by RenderSystem, which
// makes its context current before every call.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/GlProgram.h"
#include "engine/render/GpuResourceCache.h"
#include "engine/render/LightSelection.h"
#include "engine/render/LitVariant.h"
#include "engine/render/PixelImage.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderStats.h"
#include "engine/render/ShadowMap.h"

namespace engine {

class Camera;
class Light;
class Material;
class MeshRenderer;
class RenderTarget;
class Texture;

class GlRenderer {
  public:
    GlRenderer() = default;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;
    ~GlRenderer();

    // Compiles the fixed shaders and the plainest lit variant; false with the reason in *error.
    bool Init(bool gles, std::string* error);
    // Draws the cameras (already in order: target textures first, then by depth). The cameras that draw to
    // the screen draw into `scene` when given (a smaller target), which is then scaled up over `target`.
    // `covered`: boxes (in `scene`'s pixels when given) an overlay paints over opaquely; the cameras that
    // draw to the screen mark them nearest in depth first, so nothing behind them is shaded.
    void DrawFrame(const RenderTarget& target, const RenderTarget* scene, const std::vector<Camera*>& cameras,
                   const std::vector<Light*>& lights, const std::vector<MeshRenderer*>& renderers,
                   const std::vector<PixelBox>& covered, bool batching, RenderStats& stats);
    // Known GL state for an overlay: whole target, no depth test, alpha blending, no culling.
    void PrepareOverlay(const RenderTarget& target);
    unsigned TextureId(const std::shared_ptr<Texture>& texture);
    // The last picture drawn into a render-target texture; false if it has none.
    bool ReadTexture(const std::shared_ptr<Texture>& texture, PixelImage& out);

    const std::string& rendererName() const { return renderer; }
    const std::string& versionName() const { return version; }
    int maxSamples() const { return samplesLimit; }
    // Mesa's CPU rasterisers and the browsers' own (SwiftShader): fill rate is the budget there.
    bool softwareRasteriser() const {
        return renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
               renderer.find("SwiftShader") != std::string::npos;
    }

  private:
    struct LitProgram {
        GlProgram program;
        int viewProjection, uvTransform, color, emission, alphaCutoff, ambient, toLight, directionalColor,
            pointPositionRange, pointColor, spotPositionRange, spotColor, spotDirection, spotEdge, specular,
            shadowMatrix, shadowNormalOffset, shadowParams, cameraPosition, fog, fogColor, splatTiling;
        // The pass whose uniforms it holds.
        std::uint64_t pass = 0;
    };
    struct DepthProgram {
        GlProgram program;
        int viewProjection, uvTransform, alpha, alphaCutoff;
    };
    // What every program of one pass shares.
    struct PassUniforms {
        Mat4 viewProjection{1.0f};
        Vec3 eye{0.0f};
        Vec3 fog{0.0f};
        bool shadow = false;
        ShadowMap::Fit shadowFit;
        float shadowDistance = 0.0f;
    };

    void DrawCamera(const RenderTarget& screen, Camera& camera, const std::vector<Light*>& lights,
                    const std::vector<MeshRenderer*>& renderers, const std::vector<PixelBox>& covered,
                    bool batching, RenderStats& stats);
    // Depth 0 in the covered boxes inside the viewport: every later fragment there fails the depth test
    // before it is shaded.
    void MarkCovered(const std::vector<PixelBox>& covered, int x, int y, int w, int h, RenderStats& stats);
    // Draws the casters into the shadow map fitted to the camera; false when there is nothing to draw.
    bool DrawShadowMap(const Camera& camera, float aspect, float farClip, const Light& sun,
                       const std::vector<MeshRenderer*>& renderers, bool batching, RenderStats& stats);
    void DrawBatches(const std::vector<RenderQueue::Batch>& batches, RenderStats& stats);
    void DrawDepthBatches(const RenderQueue& q, RenderStats& stats);
    void PrepareDepthPass();
    void BindInstances(const GpuResourceCache::GpuMesh& mesh, const RenderQueue::Batch& b);
    void UploadInstances(const RenderQueue& q);
    LitProgram* Lit(const LitVariant& v);
    DepthProgram* Depth(bool cutout, bool texture);
    void SetPassUniforms(LitProgram& p);
    void SetMaterial(LitProgram& p, const LitVariant& v, const Material& m);
    void SetLights(LitProgram& p, std::uint64_t mask);
    void DrawSky(const Mat4& viewProjection, Vec3 eye, RenderStats& stats);
    void ApplyCulling(const Material& m);

    bool gles = false;
    std::unordered_map<std::uint32_t, std::unique_ptr<LitProgram>> litPrograms;
    std::array<std::unique_ptr<DepthProgram>, 4> depthPrograms;
    GlProgram sky;
    int skyInverseViewProjection = -1, skyCameraPosition = -1, skyZenith = -1, skyHorizon = -1;
    GpuResourceCache cache;
    RenderQueue queue;
    RenderQueue stillCasters;
    RenderQueue movingCasters;
    LightSelection selection;
    // Per camera (each has its own fit), still casters stay drawn in a map while the fit and they stay the
    // same; moving ones are drawn over a copy of it in liveMap. Maps of cameras gone quiet are released.
    struct StillShadow {
        ShadowMap map;
        std::uint64_t signature = 0;
        int lastFrame = 0;
    };
    std::unordered_map<const Camera*, std::unique_ptr<StillShadow>> stillShadows;
    ShadowMap liveMap;
    unsigned shadowTexture = 0;
    PassUniforms passUniforms;
    std::uint64_t passCount = 0;
    unsigned instanceBuffer = 0;
    unsigned emptyVao = 0;
    unsigned whiteTexture = 0;
    std::string renderer;
    std::string version;
    int samplesLimit = 0;
    int frames = 0;
};

}  // namespace engine
