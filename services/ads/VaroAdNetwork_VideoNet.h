// The ad network contract on the video network's client: delayed start, banner load and reload, readiness,
// banner height from the screen, no banners in menu scenes. VaroAdMediation creates it.
#pragma once

#include <string>

#include "engine/platform/services/VideoAdListener.h"
#include "services/ads/VaroAdNetwork.h"

namespace engine {
class VideoAdClient;
}

namespace ringline {

class VaroAdNetwork_VideoNet : public VaroAdNetwork, public engine::VideoAdListener {
    RINGLINE_COMPONENT(VaroAdNetwork_VideoNet)

  public:
    static constexpr const char* BANNER_PLACEMENT = "banner";
    static constexpr float PHONE_BANNER_HEIGHT = 50.0f;
    static constexpr float TABLET_BANNER_HEIGHT = 90.0f;
    static constexpr float REFERENCE_DENSITY = 160.0f;
    static constexpr float TABLET_DIAGONAL = 6.5f;
    static constexpr int TABLET_ASPECT = 2;
    static constexpr float BANNER_RELOAD_DELAY = 30.0f;

    // The network has confirmed that the banner is on screen.
    bool bannerIsVisible = false;
    // A show request made before the network could serve it (not yet started, banner not loaded);
    // the banner is shown when it loads, so the request is not lost.
    bool bannerWanted = false;

    VaroAdNetwork_VideoNet() = default;
    VaroAdNetwork_VideoNet(const VaroAdNetwork_VideoNet& other)
        : VaroAdNetwork(other), engine::VideoAdListener(other) {}

    void StartNetwork(BannerScreenPosition _bannerPosition, float delay) override;
    void Initialize();
    void LoadBanner();
    void Show(AdType adType, bool show) override;
    void ShowBanner(bool show);
    void BannerShow();
    void NetworkBannerLoaded();
    void NetworkBannerFailed(const std::string& error);
    void UpdateBannerPosition();
    // The height of the banner the network reports on screen; 0 in menu scenes and while none is shown.
    float GetBannerHeight() override;
    // 50 or 90 density-independent pixels (phone or tablet) in screen pixels.
    static float ComputedBannerHeight();
    static bool IsTablet();
    static float DeviceDiagonalSizeInInches();

    void OnVideoNetReady(const std::string& placementId);
    void OnVideoNetDidError(const std::string& message);
    void OnVideoNetDidStart(const std::string& placementId);
    void OnVideoNetDidFinish(const std::string& placementId, engine::VideoAdShowResult showResult);

    void OnDestroy() override;

    RINGLINE_OPERATIONS_DERIVED(VaroAdNetwork_VideoNet, VaroAdNetwork,
                                RINGLINE_OP(VaroAdNetwork_VideoNet, Initialize),
                                RINGLINE_OP(VaroAdNetwork_VideoNet, LoadBanner))

  private:
    // The network's listener interface, delivered on the main thread.
    void OnVideoAdReady(const std::string& placementId) override { OnVideoNetReady(placementId); }
    void OnVideoAdError(const std::string& message) override { OnVideoNetDidError(message); }
    void OnVideoAdStart(const std::string& placementId) override { OnVideoNetDidStart(placementId); }
    void OnVideoAdFinish(const std::string& placementId, engine::VideoAdShowResult result) override {
        OnVideoNetDidFinish(placementId, result);
    }

    static engine::VideoAdClient& Network();
    engine::VideoAdBannerPosition NetworkPosition() const;
};

}  // namespace ringline
