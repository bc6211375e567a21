// Base of everything a canvas draws (images, raw images, texts): stored colour, pointer-target flag,
// the colour and alpha cross-fades, and the mesh the batcher draws. Widgets tint and swap graphics.
#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Canvas;
class CanvasRenderer;
class RectTransform;
class Texture;

class Graphic : public Behaviour, public ILayoutElement {
  public:
    Graphic() = default;
    // Copies the settings; a running cross-fade is not copied.
    Graphic(const Graphic& o) : Behaviour(o), color(o.color), raycastTarget(o.raycastTarget) {}

    // The stored colour; cross-fades leave it alone and act on the canvas renderer's multiplier.
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    // Whether pointer events can hit this graphic.
    bool raycastTarget = true;

    RectTransform& rectTransform() const;
    CanvasRenderer& canvasRenderer() const;
    Canvas* canvas() const;

    // Fades the canvas renderer's multiplier to targetColor. useAlpha/useRGB pick the channels that
    // change; a zero duration applies at once. ignoreTimeScale counts real time.
    void CrossFadeColor(Vec4 targetColor, float duration, bool ignoreTimeScale, bool useAlpha,
                        bool useRGB = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    bool isFading() const { return fadeActive; }

    // Resizes the rectangle to the content's own size (sprite or text); nothing by default.
    virtual void SetNativeSize() {}
    // Fills mesh in the rectangle's own space. pixelScale is screen pixels per canvas unit, for
    // content that rasterises at screen resolution (text).
    virtual void PopulateMesh(UiMesh& mesh, float pixelScale) const = 0;
    // The picture the mesh samples; nullptr for plain colour.
    virtual std::shared_ptr<Texture> mainTexture() const { return nullptr; }
    // Whether a point of the rectangle (own space) counts as a hit; the rectangle test came first.
    virtual bool HitTest(Vec2 localPoint) const { return true; }
    // The colour drawn: stored colour times the renderer's multiplier.
    Vec4 drawColor() const;

    void Awake() override;
    void Update() override;

  protected:
    // Called from Update while nothing else drives a graphic: advances the fade.
    void AdvanceFade();

  private:
    // Own-object lookups kept while the components live.
    mutable Ref<RectTransform> rectCache;
    mutable Ref<CanvasRenderer> rendererCache;
    bool fadeActive = false;
    bool fadeRealTime = false;
    float fadeDuration = 0.0f;
    float fadeElapsed = 0.0f;
    Vec4 fadeFrom{1.0f};
    Vec4 fadeTo{1.0f};
};

}  // namespace engine
