#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Canvas::Canvas(const Canvas& o)
    : Behaviour(o),
      renderMode(o.renderMode),
      sortingOrder(o.sortingOrder),
      scaleMode(o.scaleMode),
      referenceResolution(o.referenceResolution),
      matchWidthOrHeight(o.matchWidthOrHeight),
      physicalReferenceDpi(o.physicalReferenceDpi),
      referencePixelsPerUnit(o.referencePixelsPerUnit),
      worldCamera(o.worldCamera),
      constantScale(o.constantScale) {}

void Canvas::Awake() {
    rt = GetComponent<RectTransform>();
    if (!rt) rt = gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    World::Current().Get<UiSystem>().AddCanvas(this);
}

void Canvas::OnDisable() {
    if (UiSystem* ui = World::Current().Find<UiSystem>()) ui->RemoveCanvas(this);
}

void Canvas::OnDestroy() {
    if (rt) rt->indexBuilt = false;
}

RectTransform& Canvas::rectTransform() const {
    if (!rt) const_cast<Canvas*>(this)->Awake();
    return *rt;
}

// Canvases always have a RectTransform, so the rectangles above are the places to look.
bool Canvas::isRootCanvas() const {
    for (RectTransform* r = rectTransform().parentRect(); r; r = r->parentRect())
        if (Canvas* c = r->parts().canvas; c && !c->isBeingDestroyed()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* found = this;
    for (RectTransform* r = rectTransform().parentRect(); r; r = r->parentRect())
        if (Canvas* c = r->parts().canvas; c && !c->isBeingDestroyed()) found = c;
    return const_cast<Canvas*>(found);
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    if (root != this) return root->scaleFactor();
    if (renderMode == RenderMode::WorldSpace) return constantScale;
    switch (scaleMode) {
        case ScaleMode::ConstantPixelSize:
            return constantScale;
        case ScaleMode::ConstantPhysicalSize:
            return physicalReferenceDpi > 0 ? std::max(Screen::dpi, 1.0f) / physicalReferenceDpi : 1.0f;
        case ScaleMode::ScaleWithScreenSize: {
            if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
            float lw = std::log2(std::max(Screen::width, 1) / referenceResolution.x);
            float lh = std::log2(std::max(Screen::height, 1) / referenceResolution.y);
            float m = Math::Clamp01(matchWidthOrHeight);
            return std::exp2(lw + (lh - lw) * m);
        }
    }
    return 1.0f;
}

void Canvas::SetScaleFactor(float factor) {
    scaleMode = ScaleMode::ConstantPixelSize;
    constantScale = factor > 0 ? factor : 1.0f;
}

Vec2 Canvas::canvasSize() const {
    float s = scaleFactor();
    return Vec2(static_cast<float>(std::max(Screen::width, 1)),
                static_cast<float>(std::max(Screen::height, 1))) /
           s;
}

Mat4 Canvas::RootMatrix() const {
    if (renderMode == RenderMode::WorldSpace) return transform().localToWorldMatrix();
    float s = scaleFactor();
    Rect r = rectTransform().rect();
    Mat4 m = glm::scale(Mat4(1.0f), Vec3(s, s, 1.0f));
    return glm::translate(m, Vec3(-r.x, -r.y, 0.0f));
}

Camera* Canvas::ActiveCamera() const {
    if (worldCamera) return worldCamera.get();
    return Camera::main();
}

bool Canvas::PointerRay(Vec2 screen, Vec3& origin, Vec3& direction) const {
    if (renderMode != RenderMode::WorldSpace) {
        origin = {screen.x, screen.y, -1.0f};
        direction = {0.0f, 0.0f, 1.0f};
        return true;
    }
    Camera* cam = ActiveCamera();
    if (!cam) return false;
    Ray ray = cam->ScreenPointToRay(screen);
    origin = ray.origin;
    direction = ray.direction;
    return true;
}

bool Canvas::ViewProjection(Mat4& out) const {
    Camera* cam = ActiveCamera();
    if (!cam) return false;
    out = cam->projectionMatrix() * cam->worldToCameraMatrix();
    return true;
}

bool Canvas::CameraPosition(Vec3& out) const {
    Camera* cam = ActiveCamera();
    if (!cam) return false;
    out = cam->transform().position();
    return true;
}

void Canvas::ForceUpdateCanvases() {
    if (World* w = World::TryCurrent()) w->Get<UiSystem>().UpdateLayout();
}

}  // namespace engine
