#include "services/ads/VaroCanvasResizer.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "services/ads/VaroAds.h"
#include "services/ads/VaroAdsHost.h"

namespace ringline {

void VaroCanvasResizer::FindCanvas() {
    if (!myCanvas) myCanvas = GetComponent<engine::Canvas>();
}

void VaroCanvasResizer::Start() {
    OnBannerShow();
}

void VaroCanvasResizer::OnEnable() {
    FindCanvas();
    if (VaroAds* ads = VaroAdsHost::Ads()) {
        engine::Ref<VaroCanvasResizer> self(this);
        subscribedAds = ads;
        subscription = ads->onBannerShow.Add([self] {
            if (self) self->OnBannerShow();
        });
    }
    OnBannerShow();
    InvokeRepeating("OnBannerShow", 1.0f, 1.0f);
}

void VaroCanvasResizer::OnDisable() {
    CancelInvoke("OnBannerShow");
    if (subscribedAds) subscribedAds->onBannerShow.Remove(subscription);
    subscribedAds = nullptr;
    subscription = {};
}

void VaroCanvasResizer::OnBannerShow() {
    FindCanvas();
    if (!myCanvas) return;
    if (VaroAds* ads = VaroAdsHost::Ads()) ads->CheckBannerDisplayed(*myCanvas);
}

}  // namespace ringline
