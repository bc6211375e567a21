#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() {
    rectTransform();
    canvasRenderer();
}

RectTransform& Graphic::rectTransform() const {
    if (rectCache) return *rectCache;
    auto* r = GetComponent<RectTransform>();
    if (!r) r = gameObject().AddComponent<RectTransform>();
    rectCache = r;
    return *r;
}

CanvasRenderer& Graphic::canvasRenderer() const {
    if (rendererCache) return *rendererCache;
    auto* r = GetComponent<CanvasRenderer>();
    if (!r) r = gameObject().AddComponent<CanvasRenderer>();
    rendererCache = r;
    return *r;
}

Canvas* Graphic::canvas() const {
    return rectTransform().canvas();
}

Vec4 Graphic::drawColor() const {
    return color * canvasRenderer().GetColor();
}

void Graphic::CrossFadeColor(Vec4 targetColor, float duration, bool ignoreTimeScale, bool useAlpha,
                             bool useRGB) {
    if (!useRGB && !useAlpha) return;
    Vec4 current = canvasRenderer().GetColor();
    Vec4 target = targetColor;
    if (!useRGB) target = Vec4(current.x, current.y, current.z, targetColor.w);
    if (!useAlpha) target.w = current.w;
    fadeActive = false;
    if (current == target) return;
    if (duration <= 0.0f || !gameObject().activeInHierarchy()) {
        canvasRenderer().SetColor(target);
        return;
    }
    fadeActive = true;
    fadeRealTime = ignoreTimeScale;
    fadeDuration = duration;
    fadeElapsed = 0.0f;
    fadeFrom = current;
    fadeTo = target;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    CrossFadeColor(Vec4(1.0f, 1.0f, 1.0f, alpha), duration, ignoreTimeScale, true, false);
}

void Graphic::Update() {
    AdvanceFade();
}

void Graphic::AdvanceFade() {
    if (!fadeActive) return;
    fadeElapsed += fadeRealTime ? Time::unscaledDeltaTime : Time::deltaTime;
    float t = Math::Clamp01(fadeElapsed / fadeDuration);
    canvasRenderer().SetColor(fadeFrom + (fadeTo - fadeFrom) * t);
    if (t >= 1.0f) fadeActive = false;
}

}  // namespace engine
