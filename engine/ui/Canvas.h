// The root of a piece of UI: screen overlay or world placement, draw order and scale factor.
// Templates put one on the top object of every HUD, menu and panel.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Camera;
class RectTransform;

class Canvas final : public Behaviour {
    RINGLINE_COMPONENT(Canvas)
  public:
    // Screen-space camera canvases are laid out, hit and drawn like overlays (full screen, after 3D).
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };

    Canvas() = default;
    Canvas(const Canvas& o);

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // Higher draws later and so over lower ones; it also wins hit tests.
    int sortingOrder = 0;
    ScaleMode scaleMode = ScaleMode::ConstantPixelSize;
    Vec2 referenceResolution{800.0f, 600.0f};
    // 0 scales with the screen width, 1 with the height, between them a logarithmic mix.
    float matchWidthOrHeight = 0.0f;
    float physicalReferenceDpi = 96.0f;
    // Sprite pixels per canvas unit at pixelsPerUnit 100.
    float referencePixelsPerUnit = 100.0f;
    // Camera of a world-space canvas; the main camera when empty.
    Ref<Camera> worldCamera;

    // The root canvas's factor from canvas units to screen pixels.
    float scaleFactor() const;
    // Fixes the factor (constant pixel size).
    void SetScaleFactor(float factor);

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    bool isScreenSpace() const { return renderMode != RenderMode::WorldSpace; }
    RectTransform& rectTransform() const;
    // Size of a screen-space root canvas in canvas units: the screen divided by the scale factor.
    Vec2 canvasSize() const;
    // The root's own space to screen pixels (screen space) or to the world.
    Mat4 RootMatrix() const;
    // The pointer's ray in the space RootMatrix maps to. False for a world canvas with no camera.
    bool PointerRay(Vec2 screen, Vec3& origin, Vec3& direction) const;
    // The world-space camera's view-projection (world canvases); false with no camera.
    bool ViewProjection(Mat4& out) const;
    // The same camera's position; false with no camera.
    bool CameraPosition(Vec3& out) const;

    // Lays out every canvas now, so code can read results in the same frame.
    static void ForceUpdateCanvases();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    Camera* ActiveCamera() const;
    float constantScale = 1.0f;
    RectTransform* rt = nullptr;
};

}  // namespace engine
