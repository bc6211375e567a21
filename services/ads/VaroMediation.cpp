#include "services/ads/VaroMediation.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "game/session/VaroBilling.h"
#include "services/ads/VaroAds.h"
#include "services/ads/VaroAdsHost.h"

namespace ringline {

void VaroMediation::ShowBanner() {
    if (VaroAds* ads = VaroAdsHost::Ads()) ads->ShowBanner();
}

void VaroMediation::HideBanner() {
    if (VaroAds* ads = VaroAdsHost::Ads()) ads->HideBanner();
}

void VaroMediation::ShowInterstitial() {
    if (VaroAds* ads = VaroAdsHost::Ads()) ads->ShowFullAd(INTERSTITIAL_CURRENCY, REQUEST_AMOUNT);
}

void VaroMediation::ShowRewarded() {
    if (VaroAds* ads = VaroAdsHost::Ads()) ads->ShowFullAd(REWARDED_CURRENCY, REQUEST_AMOUNT);
}

void VaroMediation::RewardedFinished(bool) {
    if (!onRewardedFinish.Empty()) onRewardedFinish.Raise();
}

std::int32_t VaroMediation::GetRewardCount() {
    VaroBilling* ledger = VaroAdsHost::FuelLedger();
    return ledger ? static_cast<std::int32_t>(ledger->GetCurrencyAmount(VaroInAppsCurrencyName::FUEL)) : 0;
}

void VaroMediation::AddRewardCount(std::int32_t qtd) {
    if (VaroBilling* ledger = VaroAdsHost::FuelLedger())
        ledger->AddCurrencyAmount(VaroInAppsCurrencyName::FUEL, static_cast<float>(qtd));
}

void VaroMediation::PauseGame() {
    engine::Time::timeScale = 0.0f;
    engine::AudioSystem::SetPaused(true);
    HideBanner();
}

void VaroMediation::ResumeGame() {
    engine::Time::timeScale = 1.0f;
    engine::AudioSystem::SetPaused(false);
    ShowBanner();
}

void VaroMediation::Start() {
    VaroAds* ads = VaroAdsHost::Ads();
    if (!ads) return;
    engine::Ref<VaroMediation> self(this);
    subscribedAds = ads;
    subscription = ads->onRewardedCompleted.Add([self](VaroInAppsCurrencyName currency, float amount) {
        if (self) self->Ads_onRewardedCompleted(currency, amount);
    });
}

void VaroMediation::OnDestroy() {
    if (subscribedAds) subscribedAds->onRewardedCompleted.Remove(subscription);
}

void VaroMediation::Ads_onRewardedCompleted(VaroInAppsCurrencyName, float) {
    RewardedFinished(false);
}

}  // namespace ringline
