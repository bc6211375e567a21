#include "services/ads/VaroAdNetwork_VideoNet.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/platform/services/VideoAdClient.h"

namespace ringline {
namespace {

const char* const LISTENER_TAG = "[VaroAdNework_VideoNet] ";

std::string Trimmed(const std::string& text) {
    const char* space = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(space);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

}  // namespace

engine::VideoAdClient& VaroAdNetwork_VideoNet::Network() {
    return engine::VideoAdClient::Current();
}

engine::VideoAdBannerPosition VaroAdNetwork_VideoNet::NetworkPosition() const {
    return static_cast<engine::VideoAdBannerPosition>(bannerPosition);
}

void VaroAdNetwork_VideoNet::StartNetwork(BannerScreenPosition _bannerPosition, float delay) {
    VaroAdNetwork::StartNetwork(_bannerPosition, delay);
    Invoke("Initialize", delay);
}

void VaroAdNetwork_VideoNet::Initialize() {
    engine::VideoAdClient& network = Network();
    network.SetDebugMode(false);
    network.AddListener(*this);
    network.Initialize(networkConfig.APP_ID.value_or(""), engine::Application::isDebugBuild);
    LoadBanner();
}

void VaroAdNetwork_VideoNet::LoadBanner() {
    // The network may answer after this adapter is gone.
    engine::Ref<VaroAdNetwork_VideoNet> self(this);
    engine::BannerLoadOptions options;
    options.loadCallback = [self] {
        if (self) self->NetworkBannerLoaded();
    };
    options.errorCallback = [self](const std::string& error) {
        if (self) self->NetworkBannerFailed(error);
    };
    engine::VideoAdClient& network = Network();
    network.SetBannerPosition(NetworkPosition());
    network.LoadBanner(BANNER_PLACEMENT, std::move(options));
    network.SetBannerPosition(NetworkPosition());
}

void VaroAdNetwork_VideoNet::NetworkBannerLoaded() {
    SetReady(AdType::BANNER, true);
    if (bannerWanted && !bannerIsVisible && !IsMenuScene()) ShowBanner(true);
}

void VaroAdNetwork_VideoNet::NetworkBannerFailed(const std::string& error) {
    engine::Log::Error("[VaroAdNetwork_VideoNet] OnBannerFailed: " + error);
    SetReady(AdType::BANNER, false);
    bannerIsVisible = false;
    CancelInvoke("LoadBanner");
    Invoke("LoadBanner", BANNER_RELOAD_DELAY);
    BannerError();
}

void VaroAdNetwork_VideoNet::Show(AdType adType, bool show) {
    switch (adType) {
        case AdType::REWARDED:
            if (show) Network().Show(networkConfig.REWARDED_ID);
            break;
        case AdType::INTERSTITIAL:
            if (show) Network().Show(networkConfig.INTERSTITIAL_ID);
            break;
        case AdType::BANNER:
            // "Loaded" is raised when the network confirms the banner on screen (BannerShow), not on the
            // request: until then the backfill banner keeps the strip.
            ShowBanner(!IsMenuScene() && show);
            break;
        case AdType::NONE:
            break;
    }
}

void VaroAdNetwork_VideoNet::ShowBanner(bool show) {
    engine::VideoAdClient& network = Network();
    bannerWanted = show;
    if (!show) {
        network.HideBanner(false);
        bannerIsVisible = false;
        return;
    }
    engine::Ref<VaroAdNetwork_VideoNet> self(this);
    engine::BannerShowOptions options;
    options.showCallback = [self] {
        if (self) self->BannerShow();
    };
    network.SetBannerPosition(NetworkPosition());
    network.ShowBanner(BANNER_PLACEMENT, std::move(options));
    network.SetBannerPosition(NetworkPosition());
}

void VaroAdNetwork_VideoNet::BannerShow() {
    if (IsMenuScene()) {
        Network().HideBanner(false);
        return;
    }
    bannerIsVisible = true;
    BannerLoaded();
}

void VaroAdNetwork_VideoNet::UpdateBannerPosition() {
    Network().SetBannerPosition(NetworkPosition());
}

float VaroAdNetwork_VideoNet::GetBannerHeight() {
    if (IsMenuScene() || !bannerIsVisible) return 0.0f;
    // The network picks the banner's size itself (a wide banner on a large phone); its rectangle is
    // what is on screen. The computed height stands in while the network reports none.
    const engine::ScreenRect reported = Network().bannerRect();
    if (reported.height > 0) return static_cast<float>(reported.height);
    return ComputedBannerHeight();
}

float VaroAdNetwork_VideoNet::ComputedBannerHeight() {
    const float base = IsTablet() ? TABLET_BANNER_HEIGHT : PHONE_BANNER_HEIGHT;
    // nearbyint rounds halves to the even neighbour (148.5 -> 148).
    return std::nearbyint(base * engine::Screen::dpi / REFERENCE_DENSITY);
}

bool VaroAdNetwork_VideoNet::IsTablet() {
    const int longSide = std::max(engine::Screen::width, engine::Screen::height);
    const int shortSide = std::min(engine::Screen::width, engine::Screen::height);
    // A screen with no size is no tablet (and no division by zero).
    if (shortSide <= 0) return false;
    return DeviceDiagonalSizeInInches() > TABLET_DIAGONAL && longSide / shortSide < TABLET_ASPECT;
}

float VaroAdNetwork_VideoNet::DeviceDiagonalSizeInInches() {
    const float d = engine::Screen::dpi;
    const float w = static_cast<float>(engine::Screen::width) / d;
    const float h = static_cast<float>(engine::Screen::height) / d;
    return std::sqrt(w * w + h * h);
}

void VaroAdNetwork_VideoNet::OnVideoNetReady(const std::string& placementId) {
    const std::string p = Trimmed(placementId);
    if (p == networkConfig.INTERSTITIAL_ID) SetReady(AdType::INTERSTITIAL, true);
    if (p == networkConfig.REWARDED_ID) SetReady(AdType::REWARDED, true);
}

void VaroAdNetwork_VideoNet::OnVideoNetDidError(const std::string& message) {
    engine::Log::Error(std::string(LISTENER_TAG) + "OnVideoNetDidError: " + message);
}

void VaroAdNetwork_VideoNet::OnVideoNetDidStart(const std::string& placementId) {
    engine::Log::Info(std::string(LISTENER_TAG) + "OnVideoNetDidStart: " + placementId);
}

void VaroAdNetwork_VideoNet::OnVideoNetDidFinish(const std::string& placementId,
                                                 engine::VideoAdShowResult showResult) {
    engine::Log::Info(std::string(LISTENER_TAG) + "OnVideoNetDidFinish: " + placementId +
                      " | ShowResult: " + std::string(engine::ShowResultName(showResult)));
    if (showResult != engine::VideoAdShowResult::Finished) {
        // Earns nothing, but whoever asked for it must not wait for it.
        FullScreenIncomplete();
        return;
    }
    if (placementId == networkConfig.REWARDED_ID)
        RewardedCompleted();
    else if (placementId == networkConfig.INTERSTITIAL_ID)
        InterstitialCompleted();
}

void VaroAdNetwork_VideoNet::OnDestroy() {
    if (auto* world = engine::World::TryCurrent())
        if (auto* network = world->Find<engine::VideoAdClient>()) network->RemoveListener(*this);
}

}  // namespace ringline
