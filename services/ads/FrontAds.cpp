#include "services/ads/FrontAds.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "services/ads/FrontBannerAd.h"
#include "services/ads/FrontIncentivizedAd.h"
#include "services/ads/FrontInterstitialAd.h"
#include "services/ads/FrontVideoAd.h"
#include "services/ads/VaroAdMediation.h"
#include "services/ads/VaroAdNetwork_VideoNet.h"
#include "services/ads/VaroAdsHost.h"

namespace ringline {

void FrontAds::Start(const std::string& iOS_ID, const std::string& ANDROID_ID) {
    engine::GameObject* root = VaroAdsHost::RootObject();
    if (!root) {
        engine::Log::Error("[VAROTOOLS ERROR] FrontAds.Start: no service root to hold the mediation");
        return;
    }
    mediation = root->AddComponent<VaroAdMediation>();
    mediation->CreateNetwork();
    mediation->OnBannerLoaded.Add(&Mediation_OnBannerLoaded);
    mediation->OnBannerError.Add(&Mediation_OnBannerError);
    mediation->OnRewardedCompleted.Add(&Mediation_OnRewardedCompleted);
    // Both full-screen types share the rewarded placement, so an advert that ends early is reported
    // to the rewarded listener, as a completion is.
    mediation->OnFullScreenIncomplete.Add(&Mediation_OnFullScreenIncomplete);
    // Written after StartNetwork, which replaces the configuration; the start-up reads it later.
    mediation->videoNet->networkConfig.APP_ID = ANDROID_ID;
    awaked = true;
}

void FrontAds::Mediation_OnRewardedCompleted() {
    if (FrontIncentivizedAd::_adDisplayListener)
        FrontIncentivizedAd::_adDisplayListener("incentivized_result_complete",
                                                "Mediation_OnRewardedCompleted");
}

void FrontAds::Mediation_OnFullScreenIncomplete() {
    if (FrontIncentivizedAd::_adDisplayListener)
        FrontIncentivizedAd::_adDisplayListener("incentivized_result_incomplete",
                                                "Mediation_OnFullScreenIncomplete");
}

void FrontAds::Mediation_OnInterstitialCompleted() {
    if (FrontInterstitialAd::_adDisplayListener)
        FrontInterstitialAd::_adDisplayListener("hide", "Mediation_OnInterstitialCompleted");
}

void FrontAds::Mediation_OnBannerLoaded() {
    if (VaroAdNetwork::IsMenuScene()) return;
    if (FrontBannerAd::_adDisplayListener)
        FrontBannerAd::_adDisplayListener("loaded", "Mediation_OnBannerLoaded");
}

void FrontAds::Mediation_OnBannerError() {
    if (VaroAdNetwork::IsMenuScene()) return;
    if (FrontBannerAd::_adDisplayListener)
        FrontBannerAd::_adDisplayListener("error", "Mediation_OnBannerError");
}

VaroAdNetwork_VideoNet* FrontAds::Network() {
    if (!awaked || !mediation) return nullptr;
    return mediation->videoNet.get();
}

void FrontAds::ResetForTests() {
    mediation = nullptr;
    awaked = false;
    FrontBannerAd::_adDisplayListener = nullptr;
    FrontInterstitialAd::_adDisplayListener = nullptr;
    FrontIncentivizedAd::_adDisplayListener = nullptr;
    FrontVideoAd::_adDisplayListener = nullptr;
}

}  // namespace ringline
