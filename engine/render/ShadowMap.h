// A depth texture for the sun's shadow, fitted around the camera's view up to the quality's shadow
// distance. The fit is a sphere around that slice of the view, so turning the camera does not resize it,
// and its centre moves in steps of a whole number of texels (an eighth of the map, with the sphere grown to
// match; along the sun's way as well), so the shadows' edges do not shimmer and the fit stays put while the camera moves a little: the
// GL renderer keeps still casters drawn in one map and redraws only moving ones over a copy of it.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class Camera;

class ShadowMap {
  public:
    struct Fit {
        // World to the light's clip space (depth -1 at the sun's side).
        Mat4 viewProjection{1.0f};
        // World to the map's texture space (0..1 on all axes), what receivers sample with.
        Mat4 textureMatrix{1.0f};
        // World metres per texel across the map.
        float texelSize = 0.0f;
        Vec3 center{0.0f};
        float radius = 0.0f;
    };
    // Extra depth towards the sun beyond the fitted sphere, for casters standing outside the view.
    static constexpr float CASTER_REACH = 120.0f;
    // The fit's centre moves in steps of radius / REGION_STEPS.
    static constexpr int REGION_STEPS = 8;

    ShadowMap() = default;
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;
    ~ShadowMap();

    // lightForward: the way the sun shines. distance is clamped to the camera's far clip.
    static Fit FitToView(const Camera& camera, float aspect, float farClip, float distance, Vec3 lightForward,
                         int size);

    // Makes (or remakes) the depth texture; false if the GL refuses it.
    bool Ensure(int size);
    // Binds the map's framebuffer and clears its depth.
    void BeginDrawing() const;
    // Binds the map's framebuffer holding a copy of other's depth (same size).
    void BeginDrawingOver(const ShadowMap& other) const;
    unsigned texture() const { return depthTexture; }
    int size() const { return mapSize; }

  private:
    void Release();
    unsigned framebuffer = 0;
    unsigned depthTexture = 0;
    int mapSize = 0;
};

}  // namespace engine
