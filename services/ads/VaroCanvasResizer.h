// Moves a screen canvas's content (its first child) below the banner on every banner change and once a
// second. Templates put it on the canvases of menus, HUDs and panels.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Canvas;
}

namespace ringline {

class VaroAds;

class VaroCanvasResizer : public engine::Behaviour {
    RINGLINE_COMPONENT(VaroCanvasResizer)

  public:
    // The canvas on this object, looked up when first needed.
    engine::Ref<engine::Canvas> myCanvas;

    VaroCanvasResizer() = default;
    VaroCanvasResizer(const VaroCanvasResizer& other) : Behaviour(other) {}

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnBannerShow();

    RINGLINE_OPERATIONS(VaroCanvasResizer, RINGLINE_OP(VaroCanvasResizer, OnBannerShow))

  private:
    void FindCanvas();

    engine::Ref<VaroAds> subscribedAds;
    engine::EventHandle subscription;
};

}  // namespace ringline
