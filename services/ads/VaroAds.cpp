#include "services/ads/VaroAds.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/session/VaroBilling.h"
#include "services/ads/FrontAds.h"
#include "services/ads/FrontBannerAd.h"
#include "services/ads/FrontIncentivizedAd.h"
#include "services/ads/FrontInterstitialAd.h"
#include "services/ads/VaroAdsHost.h"

namespace ringline {

void VaroAds::AwakeCustom() {
    FrontAds::Start(std::string(VaroBuildConfig::VIDEONET_IOS_GAME_ID),
                    std::string(VaroBuildConfig::VIDEONET_ANDROID_GAME_ID));
    SetMediationListener();
    showOptions = FrontBannerShowOptions{FrontBannerShowOptions::POSITION_TOP};
    // The backfill banner shows from start-up until a network banner arrives.
    backFillBanner = true;
    UpdateBannerCanvas();
}

void VaroAds::SetMediationListener() {
    engine::Ref<VaroAds> self(this);
    FrontBannerAd::SetDisplayListener([self](const std::string& state, const std::string& tag) {
        if (self) self->BannerListener(state, tag);
    });
    FrontInterstitialAd::SetDisplayListener([self](const std::string& state, const std::string& tag) {
        if (self) self->InterstitialListener(state, tag);
    });
    FrontIncentivizedAd::SetDisplayListener([self](const std::string& state, const std::string& tag) {
        if (self) self->RewardedListener(state, tag);
    });
}

void VaroAds::BannerListener(const std::string& state, const std::string&) {
    if (state == "loaded") {
        backFillBanner = false;
        networkBanner = true;
        UpdateBannerCanvas();
        RestartBannerSizeRoutine();
    } else if (state == "error") {
        backFillBanner = true;
        networkBanner = false;
        // The strip was the network banner's height; the backfill banner takes it now.
        FitBannerStrip(BACKFILL_BANNER_HEIGHT);
        UpdateBannerCanvas();
        onBannerShow.Raise();
    }
}

void VaroAds::AudioListenerState(const std::string& state) {
    if (state == "audio_starting") engine::AudioSystem::SetPaused(true);
    if (state == "audio_finished") engine::AudioSystem::SetPaused(false);
}

void VaroAds::InterstitialListener(const std::string& state, const std::string& tag) {
    engine::Log::Info("[VaroAds] interstitialListener adState: " + state + " adTag: " + tag);
    if (state == "hide") FullAdCompleted();
    if (state == "failed") FullAdIncomplete();
    AudioListenerState(state);
}

void VaroAds::RewardedListener(const std::string& state, const std::string& tag) {
    engine::Log::Info("[VaroAds] rewardedListener adState: " + state + " adTag: " + tag);
    if (state == "incentivized_result_complete") FullAdCompleted();
    if (state == "incentivized_result_incomplete") FullAdIncomplete();
    AudioListenerState(state);
}

void VaroAds::SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void VaroAds::UpdateBannerCanvas() {
    SetActive(backFillQuillon, backFillBanner && !networkBanner);
    SetActive(bannerCanvas, backFillBanner || networkBanner);
}

void VaroAds::FitBannerStrip(float height) {
    if (bannerBackground) SetTopRightOffset(*bannerBackground, height / bannerCanvasScale);
}

void VaroAds::ShowBanner() {
    if (!networkBanner) {
        backFillBanner = true;
        FitBannerStrip(BACKFILL_BANNER_HEIGHT);
    }
    FrontBannerAd::ShowWithOptions(showOptions);
    UpdateBannerCanvas();
    onBannerShow.Raise();
}

void VaroAds::HideBanner() {
    backFillBanner = false;
    networkBanner = false;
    FrontBannerAd::Hide();
    UpdateBannerCanvas();
    onBannerShow.Raise();
}

bool VaroAds::ShowFullAd(VaroInAppsCurrencyName currencyName, float currencyAmount) {
    if (currencyName == VaroInAppsCurrencyName::EMPTY) {
        if (VaroAdsHost::SpendProbability()) return false;
        if (!shouldShowFullAd) {
            shouldShowFullAd = true;
            return false;
        }
    }
    shouldShowFullAd = false;
    currencyNameDisplayed = currencyName;
    currencyAmountDisplayed = currencyAmount;
    HideBanner();
    if (FrontIncentivizedAd::IsAvailable()) {
        fullAdPending = true;
        FrontIncentivizedAd::Show();
        return true;
    }
    if (FrontInterstitialAd::IsAvailable()) {
        fullAdPending = true;
        FrontInterstitialAd::Show();
        return true;
    }
    engine::Log::Info("[VaroAds] ShowFullAd: none_available");
    ShowFallbackScreen();
    return true;
}

void VaroAds::ShowFallbackScreen() {
    if (interstitialCanvas) interstitialCanvas->gameObject().SetActive(true);
}

void VaroAds::FullAdIncomplete() {
    // Only an advert this façade asked for; the network reports every show it ran.
    if (!fullAdPending) return;
    fullAdPending = false;
    engine::Log::Info("[VaroAds] FullAdIncomplete: fallback screen, nothing granted");
    ShowFallbackScreen();
    ShowBanner();
}

void VaroAds::FullAdCompleted() {
    fullAdPending = false;
    if (currencyNameDisplayed != VaroInAppsCurrencyName::EMPTY) {
        if (VaroBilling* ledger = VaroAdsHost::FuelLedger())
            ledger->AddCurrencyAmount(currencyNameDisplayed, currencyAmountDisplayed);
        else
            engine::Log::Error("[VaroAds] FullAdCompleted: no fuel ledger to credit " +
                               CurrencyName(currencyNameDisplayed));
    }
    onRewardedCompleted.Raise(currencyNameDisplayed, currencyAmountDisplayed);
    ShowBanner();
}

void VaroAds::CheckBannerDisplayed(engine::Canvas& canvas) {
    if (canvas.renderMode == engine::Canvas::RenderMode::WorldSpace) return;
    engine::Transform& root = canvas.transform();
    if (root.childCount() == 0) {
        engine::Log::Error("[CANVAS SETUP ERROR] : o canvas (" + canvas.gameObject().name +
                           ") não possui filhos!");
        return;
    }
    engine::GameObject& child = root.GetChild(0)->gameObject();
    auto* rect = child.GetComponent<engine::RectTransform>();
    if (!rect) {
        engine::Log::Error("[CANVAS SETUP ERROR] : o filho (" + child.name + ") do canvas (" +
                           canvas.gameObject().name + ") não possui um RectTransform!");
        return;
    }
    GetBannerSizeAndUpdateRectTransform(canvas, *rect);
}

void VaroAds::SetTopRightOffset(engine::RectTransform& rect, float y) {
    rect.SetOffsetMax({0.0f, y});
}

bool VaroAds::GetBannerSizeAndUpdateRectTransform(engine::Canvas& _canvas, engine::RectTransform& _rect) {
    engine::Rect r;
    const bool found = FrontBannerAd::GetCurrentBannerDimensions(r);
    if (!backFillBanner && !networkBanner) {
        SetTopRightOffset(_rect, 0.0f);
        UpdateBannerCanvas();
        return found;
    }
    float h = 0.0f;
    if (found && r.height > 0) {
        h = r.height;
        backFillBanner = false;
        networkBanner = true;
    } else if (backFillBanner) {
        const float s = _canvas.scaleFactor();
        bannerCanvasScale = s;
        if (bannerBackground) SetTopRightOffset(*bannerBackground, BACKFILL_BANNER_HEIGHT / s);
        networkBanner = false;
        h = BACKFILL_BANNER_HEIGHT;
    }
    SetTopRightOffset(_rect, -h / _canvas.scaleFactor());
    UpdateBannerCanvas();
    return found;
}

bool VaroAds::bannerSizeRoutineRunning() const {
    return bannerSizeRoutine && engine::World::Current().routines().IsRunning(bannerSizeRoutine);
}

void VaroAds::RestartBannerSizeRoutine() {
    if (bannerSizeRoutine) StopCoroutine(bannerSizeRoutine);
    bannerSizeRoutine = StartCoroutine(CheckBannerSize());
}

engine::Routine VaroAds::CheckBannerSize() {
    countTimeout = 0.0f;
    FrontBannerAd::GetCurrentBannerDimensions(newRectBanner);
    while (newRectBanner.height == 0.0f || newRectBanner.height == oldBannerHeight) {
        dt = engine::Time::unscaledDeltaTime * 5.0f;
        FrontBannerAd::GetCurrentBannerDimensions(newRectBanner);
        countTimeout += dt;
        co_await engine::WaitForSecondsRealtime{dt};
        if (countTimeout > bannerTimeOut || newRectBanner.height > 0.0f) break;
    }
    oldBannerHeight = newRectBanner.height;
    if (oldBannerHeight > 0.0f) {
        FitBannerStrip(oldBannerHeight);
    } else if (networkBanner) {
        // No network banner came on screen after all: the backfill keeps its place rather than an
        // empty strip.
        networkBanner = false;
        backFillBanner = true;
        FitBannerStrip(BACKFILL_BANNER_HEIGHT);
    }
    onBannerShow.Raise();
    UpdateBannerCanvas();
    co_await engine::NextFrame{};
}

std::string_view VaroAds::BackFillPage(VaroPlatformTarget platform) {
    switch (platform) {
        case VaroPlatformTarget::Android_GooglePlay:
            return VaroBuildConfig::BACKFILL_GPLAY_PAGE;
        case VaroPlatformTarget::Apple_iOS:
            return VaroBuildConfig::BACKFILL_IOS_PAGE;
        case VaroPlatformTarget::Apple_MacOSX:
            return VaroBuildConfig::BACKFILL_MAC_PAGE;
        default:
            return {};
    }
}

void VaroAds::OpenBackFillBanner() {
    const std::string_view page = BackFillPage(VaroBuildConfig::BUILD_PLATFORM);
    if (!page.empty()) engine::Application::OpenURL(page);
}

void VaroAds::CloseFallbackScreen() {
    if (interstitialCanvas) interstitialCanvas->gameObject().SetActive(false);
}

void VaroAds::ShowDashboard() {
    if (engine::Application::isDebugBuild) FrontAds::ShowMediationTestSuite();
}

}  // namespace ringline
