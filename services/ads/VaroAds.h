// The advert façade: banner and backfill banner, paced full-screen requests with fall-backs, rewards on
// completion, canvases fitted below the banner. On the service root; VaroTools starts it, the game calls it.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"
#include "game/session/VaroInAppsCurrencyName.h"
#include "services/ads/FrontBannerShowOptions.h"
#include "services/buildconfig/VaroBuildConfig.h"

namespace engine {
class Canvas;
class GameObject;
class RectTransform;
}  // namespace engine

namespace ringline {

class VaroAds : public engine::Behaviour {
    RINGLINE_COMPONENT(VaroAds)

  public:
    // Screen pixels of the in-house banner.
    static constexpr float BACKFILL_BANNER_HEIGHT = 64.0f;

    engine::Event<VaroInAppsCurrencyName, float> onRewardedCompleted;
    engine::Event<> onBannerShow;
    engine::Ref<engine::RectTransform> bannerBackground;
    engine::Ref<engine::GameObject> backFillQuillon;
    engine::Ref<engine::GameObject> bannerCanvas;
    engine::Ref<engine::Canvas> interstitialCanvas;
    bool backFillBanner = false;
    bool networkBanner = false;
    FrontBannerShowOptions showOptions;
    float bannerCanvasScale = 1.0f;
    bool shouldShowFullAd = false;
    VaroInAppsCurrencyName currencyNameDisplayed = VaroInAppsCurrencyName::EMPTY;
    float currencyAmountDisplayed = 0.0f;
    float bannerTimeOut = 3.0f;
    float countTimeout = 0.0f;
    engine::Rect newRectBanner;
    float dt = 0.0f;
    float oldBannerHeight = -1.0f;
    // A full-screen advert was asked of the network and has not ended yet.
    bool fullAdPending = false;

    VaroAds() = default;
    // Scene links and settings; subscribers and run state stay with the original.
    VaroAds(const VaroAds& other)
        : Behaviour(other),
          bannerBackground(other.bannerBackground),
          backFillQuillon(other.backFillQuillon),
          bannerCanvas(other.bannerCanvas),
          interstitialCanvas(other.interstitialCanvas),
          bannerTimeOut(other.bannerTimeOut) {}

    void AwakeCustom();
    void ShowBanner();
    void HideBanner();
    // EMPTY asks for an interstitial (paced), anything else for a rewarded video worth the amount.
    // False when pacing skipped the request.
    bool ShowFullAd(VaroInAppsCurrencyName currencyName, float currencyAmount);
    void FullAdCompleted();
    // The network's advert failed or was skipped: no reward, the fallback screen, the banner back.
    void FullAdIncomplete();
    void CheckBannerDisplayed(engine::Canvas& canvas);
    bool GetBannerSizeAndUpdateRectTransform(engine::Canvas& _canvas, engine::RectTransform& _rect);
    void UpdateBannerCanvas();
    engine::Routine CheckBannerSize();
    void SetMediationListener();
    void OpenBackFillBanner();
    void ShowDashboard();
    // The fallback screen's close button.
    void CloseFallbackScreen();

    // The display listeners SetMediationListener installs.
    void BannerListener(const std::string& state, const std::string& tag);
    void InterstitialListener(const std::string& state, const std::string& tag);
    void RewardedListener(const std::string& state, const std::string& tag);

    // The promoted game's page for a build platform; empty where there is none.
    static std::string_view BackFillPage(VaroPlatformTarget platform);
    bool bannerSizeRoutineRunning() const;

    RINGLINE_OPERATIONS(VaroAds, RINGLINE_OP(VaroAds, OpenBackFillBanner), RINGLINE_OP(VaroAds, ShowBanner),
                        RINGLINE_OP(VaroAds, HideBanner), RINGLINE_OP(VaroAds, CloseFallbackScreen))

  private:
    void ShowFallbackScreen();
    // The banner area's strip, as high as the banner in it (screen pixels).
    void FitBannerStrip(float height);
    void RestartBannerSizeRoutine();
    static void AudioListenerState(const std::string& state);
    static void SetActive(const engine::Ref<engine::GameObject>& object, bool active);
    static void SetTopRightOffset(engine::RectTransform& rect, float y);

    engine::RoutineHandle bannerSizeRoutine;
};

}  // namespace ringline
