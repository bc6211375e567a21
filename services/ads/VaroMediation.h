// The game's advert hooks: static calls to show adverts and pause around the pause menu, and
// onRewardedFinish. The menus and the end of a run call them; a game-scene instance forwards completions.
#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/session/VaroInAppsCurrencyName.h"

namespace ringline {

class VaroAds;

class VaroMediation : public engine::Behaviour {
    RINGLINE_COMPONENT(VaroMediation)

  public:
    static constexpr VaroInAppsCurrencyName INTERSTITIAL_CURRENCY = VaroInAppsCurrencyName::EMPTY;
    static constexpr VaroInAppsCurrencyName REWARDED_CURRENCY = VaroInAppsCurrencyName::FUEL;
    static constexpr float REQUEST_AMOUNT = 1.0f;

    static inline engine::Event<> onRewardedFinish;

    VaroMediation() = default;
    VaroMediation(const VaroMediation& other) : Behaviour(other) {}

    static void ShowBanner();
    static void HideBanner();
    static void ShowInterstitial();
    static void ShowRewarded();
    static bool isReadyInterstitial() { return true; }
    static bool isReadyRewarded() { return true; }
    static bool isReadyBanner() { return true; }
    static void RewardedFinished(bool earnedRewarded);
    static void InterstitialFinished() {}
    // The fuel amount with the fraction dropped.
    static std::int32_t GetRewardCount();
    static void AddRewardCount(std::int32_t qtd);
    static void PauseGame();
    static void ResumeGame();

    void Start() override;
    void OnDestroy() override;
    void Ads_onRewardedCompleted(VaroInAppsCurrencyName currency, float amount);

  private:
    engine::Ref<VaroAds> subscribedAds;
    engine::EventHandle subscription;
};

}  // namespace ringline
