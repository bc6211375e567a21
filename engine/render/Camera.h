// A view into the scene: placement from its transform (looking along +Z), perspective (vertical field of
// view) or orthographic (half height), near and far clip, clear mode and colour, layer mask, depth order,
// viewport and an optional target texture. Camera views and follow components change its fields; the
// renderer draws every enabled camera in depth order, those with a target texture before the others.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ray.h"

namespace engine {

class RenderSystem;
class Texture;

class Camera final : public Behaviour {
    RINGLINE_COMPONENT(Camera)
  public:
    enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

    Camera() = default;
    Camera(const Camera& o);

    // Degrees, vertical.
    float fieldOfView = 60.0f;
    // Parallel projection (maps, plans); orthographicSize is half the view's height in metres.
    bool orthographic = false;
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    // The quality level's draw-distance scale shortens it (and the fog with it) when below 1.
    float farClipPlane = 1000.0f;
    ClearFlags clearFlags = ClearFlags::Skybox;
    Vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    std::uint32_t cullingMask = LayerMask::EVERYTHING;
    // Lower depth draws first.
    float depth = 0.0f;
    // Normalised viewport (x, y, width, height) from the bottom left, of the screen or of the target.
    Vec4 rect{0, 0, 1, 1};
    // Made with Texture::RenderTarget: the camera draws into it instead of the screen, and materials and
    // raw images show it.
    std::shared_ptr<Texture> targetTexture;

    // The first enabled camera on an active object tagged "MainCamera"; nullptr if there is none.
    static Camera* main();
    static constexpr const char* MAIN_CAMERA_TAG = "MainCamera";

    // Size of its viewport in pixels of the screen (or of the target texture).
    float pixelWidth() const;
    float pixelHeight() const;
    float aspect() const;

    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix(float aspectRatio, float farClip) const;
    Mat4 projectionMatrix(float aspectRatio) const { return projectionMatrix(aspectRatio, farClipPlane); }
    Mat4 projectionMatrix() const { return projectionMatrix(aspect()); }

    // Screen points are in pixels (of the target texture, if any) from the bottom left; z is the distance in
    // front of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // Starts on the near plane.
    Ray ScreenPointToRay(Vec2 screen) const;
    Ray ViewportPointToRay(Vec2 viewport) const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    // The screen's size, or the target texture's.
    float targetWidth() const;
    float targetHeight() const;
    RenderSystem* registeredWith = nullptr;
};

}  // namespace engine
