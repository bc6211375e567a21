#include "services/ads/VaroAdMediation.h"

#include "engine/core/GameObject.h"
#include "services/ads/VaroAdNetwork_VideoNet.h"

namespace ringline {

void VaroAdMediation::CreateNetwork() {
    if (awaked) return;
    bannerPosition = VaroAdNetwork::BannerScreenPosition::TOP_CENTER;
    videoNet = gameObject().AddComponent<VaroAdNetwork_VideoNet>();
    videoNet->StartNetwork(bannerPosition, NETWORK_START_DELAY);
    engine::Ref<VaroAdMediation> self(this);
    auto forward = [self](void (VaroAdMediation::*forwarder)()) {
        return [self, forwarder] {
            if (self) ((*self).*forwarder)();
        };
    };
    subscriptions[0] =
        videoNet->OnRewardedCompleted.Add(forward(&VaroAdMediation::VaroAdMediation_OnRewardedCompleted));
    subscriptions[1] = videoNet->OnInterstitialCompleted.Add(
        forward(&VaroAdMediation::VaroAdMediation_OnInterstitialCompleted));
    subscriptions[2] =
        videoNet->OnBannerLoaded.Add(forward(&VaroAdMediation::VaroAdMediation_OnBannerLoaded));
    subscriptions[3] = videoNet->OnBannerError.Add(forward(&VaroAdMediation::VaroAdMediation_OnBannerError));
    subscriptions[4] = videoNet->OnFullScreenIncomplete.Add(
        forward(&VaroAdMediation::VaroAdMediation_OnFullScreenIncomplete));
    awaked = true;
}

void VaroAdMediation::Show(VaroAdNetwork::AdType adType, bool show) {
    if (adType != VaroAdNetwork::AdType::BANNER || !awaked || !videoNet) return;
    bannerIsVisible = show;
    videoNet->Show(VaroAdNetwork::AdType::BANNER, show);
}

float VaroAdMediation::GetBannerHeight() {
    if (!awaked || !bannerIsVisible || !videoNet) return 0.0f;
    return videoNet->GetBannerHeight();
}

void VaroAdMediation::OnDestroy() {
    if (!videoNet) return;
    videoNet->OnRewardedCompleted.Remove(subscriptions[0]);
    videoNet->OnInterstitialCompleted.Remove(subscriptions[1]);
    videoNet->OnBannerLoaded.Remove(subscriptions[2]);
    videoNet->OnBannerError.Remove(subscriptions[3]);
    videoNet->OnFullScreenIncomplete.Remove(subscriptions[4]);
}

}  // namespace ringline
