// Keeps the banner canvas at the scale factor VaroAds last sized the banner background with, so the
// strip is exactly as many screen pixels high as the banner it stands for. VaroAdsScreens adds it.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Canvas;
}

namespace ringline {

class VaroAds;

class BannerCanvasScaler : public engine::Behaviour {
    RINGLINE_COMPONENT(BannerCanvasScaler)

  public:
    engine::Ref<VaroAds> ads;

    BannerCanvasScaler() = default;
    BannerCanvasScaler(const BannerCanvasScaler& other) : Behaviour(other), ads(other.ads) {}

    void LateUpdate() override { Apply(); }
    void Apply();
};

}  // namespace ringline
