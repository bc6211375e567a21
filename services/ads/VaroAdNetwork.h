// The contract between the mediation and one ad network: advert types, banner positions, ids, readiness,
// the delayed start and four notifications. Adapters derive from it; VaroAdMediation owns one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace ringline {

class VaroAdNetwork : public engine::Behaviour {
    RINGLINE_COMPONENT(VaroAdNetwork)

  public:
    enum class AdType : std::int32_t { BANNER = 0, INTERSTITIAL = 1, REWARDED = 2, NONE = 3 };
    static constexpr std::size_t AD_TYPE_COUNT = 4;

    // The video network's own numbers, so adapters pass them through unchanged.
    enum class BannerScreenPosition : std::int32_t {
        TOP_LEFT = 0,
        TOP_CENTER = 1,
        TOP_RIGHT = 2,
        BOTTOM_LEFT = 3,
        BOTTOM_CENTER = 4,
        BOTTOM_RIGHT = 5,
        CENTER = 6,
    };

    // Interstitials share the rewarded placement, so a finished advert there counts as rewarded.
    struct AdNetworkConfigType {
        std::optional<std::string> APP_ID;  // none until the mediation sets it
        std::string BANNER_ID = "banner";
        std::string INTERSTITIAL_ID = "rewardedVideo";
        std::string REWARDED_ID = "rewardedVideo";
    };

    engine::Event<> OnRewardedCompleted;
    engine::Event<> OnInterstitialCompleted;
    engine::Event<> OnBannerLoaded;
    engine::Event<> OnBannerError;
    // A full-screen advert ended without being watched to the end (it failed or was skipped).
    engine::Event<> OnFullScreenIncomplete;
    BannerScreenPosition bannerPosition = BannerScreenPosition::TOP_LEFT;
    bool networkStarted = false;
    // Absent until StartNetwork; indexed by the AdType value.
    std::optional<std::array<bool, AD_TYPE_COUNT>> adTypeIsReady;
    AdNetworkConfigType networkConfig;

    VaroAdNetwork() = default;
    // Settings only; subscribers and the started state stay with the original.
    VaroAdNetwork(const VaroAdNetwork& other)
        : Behaviour(other), bannerPosition(other.bannerPosition), networkConfig(other.networkConfig) {}

    // Adapters extend it and call this first: it replaces networkConfig with the defaults.
    virtual void StartNetwork(BannerScreenPosition _bannerPosition, float delay);
    virtual bool AdAvailable(AdType adType);
    virtual void Show(AdType adType, bool show) {}
    // Height in screen pixels of the banner on screen.
    virtual float GetBannerHeight() { return 0.0f; }

    void SetNetworkStarted() { networkStarted = true; }
    void RewardedCompleted() { Raise(OnRewardedCompleted); }
    void InterstitialCompleted() { Raise(OnInterstitialCompleted); }
    void BannerLoaded() { Raise(OnBannerLoaded); }
    void BannerError() { Raise(OnBannerError); }
    void FullScreenIncomplete() { Raise(OnFullScreenIncomplete); }

    // Banners stay off scenes whose lower-case name contains "menu".
    static bool IsMenuScene();

    RINGLINE_OPERATIONS(VaroAdNetwork, RINGLINE_OP(VaroAdNetwork, SetNetworkStarted))

  protected:
    void SetReady(AdType adType, bool ready);

  private:
    static void Raise(engine::Event<>& notification) {
        if (!notification.Empty()) notification.Raise();
    }
};

}  // namespace ringline
