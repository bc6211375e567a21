// The mediation: owns the one network adapter (VideoNet), starts it and merges its four
// notifications into its own. FrontAds creates it on the service root; the front ends call it.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "services/ads/VaroAdNetwork.h"

namespace ringline {

class VaroAdNetwork_VideoNet;

class VaroAdMediation : public engine::Behaviour {
    RINGLINE_COMPONENT(VaroAdMediation)

  public:
    // Seconds of game time between the mediation's creation and the network's start-up.
    static constexpr float NETWORK_START_DELAY = 5.0f;

    engine::Ref<VaroAdNetwork_VideoNet> videoNet;
    VaroAdNetwork::BannerScreenPosition bannerPosition = VaroAdNetwork::BannerScreenPosition::TOP_CENTER;
    engine::Event<> OnRewardedCompleted;
    engine::Event<> OnInterstitialCompleted;
    engine::Event<> OnBannerLoaded;
    engine::Event<> OnBannerError;
    engine::Event<> OnFullScreenIncomplete;
    bool awaked = false;
    bool bannerIsVisible = false;

    VaroAdMediation() = default;
    // A copy makes and wires an adapter of its own when it wakes.
    VaroAdMediation(const VaroAdMediation& other) : Behaviour(other), bannerPosition(other.bannerPosition) {}

    // Creation: adds the adapter to this object, starts it and subscribes the forwarders. Runs once;
    // FrontAds calls it too, so the adapter exists even when the engine defers Awake.
    void Awake() override { CreateNetwork(); }
    void CreateNetwork();

    // Banner only; other types do nothing.
    void Show(VaroAdNetwork::AdType adType, bool show);
    float GetBannerHeight();

    void VaroAdMediation_OnRewardedCompleted() { Raise(OnRewardedCompleted); }
    void VaroAdMediation_OnInterstitialCompleted() { Raise(OnInterstitialCompleted); }
    void VaroAdMediation_OnBannerLoaded() { Raise(OnBannerLoaded); }
    void VaroAdMediation_OnBannerError() { Raise(OnBannerError); }
    void VaroAdMediation_OnFullScreenIncomplete() { Raise(OnFullScreenIncomplete); }

    void OnDestroy() override;

  private:
    static void Raise(engine::Event<>& notification) {
        if (!notification.Empty()) notification.Raise();
    }
    engine::EventHandle subscriptions[5];
};

}  // namespace ringline
