#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Button.h"
#include "services/ads/FrontBannerAd.h"
#include "services/ads/FrontIncentivizedAd.h"
#include "services/ads/FrontInterstitialAd.h"
#include "services/ads/VaroAdMediation.h"
#include "services/ads/VaroAdNetwork_VideoNet.h"
#include "tests/services/ads/AdsFacadeRig.h"

namespace ringline::test {
namespace {

using engine::LogLevel;
using Lines = std::vector<std::string>;
constexpr auto FUEL = VaroInAppsCurrencyName::FUEL;
constexpr auto EMPTY = VaroInAppsCurrencyName::EMPTY;

class VaroAdsTest : public AdsFacadeRig {
  protected:
    // The invariants of the two banner flags and the objects they drive.
    void ExpectBannerObjectsFollowTheFlags() {
        EXPECT_FALSE(ads->backFillBanner && ads->networkBanner);
        EXPECT_EQ(ads->backFillQuillon->activeSelf(), ads->backFillBanner && !ads->networkBanner);
        EXPECT_EQ(ads->bannerCanvas->activeSelf(), ads->backFillBanner || ads->networkBanner);
    }
    void ShowNetworkBanner() {
        ads->ShowBanner();
        Advance(0.3);
        ASSERT_TRUE(ads->networkBanner);
        ASSERT_TRUE(client.bannerVisible());
    }
};

TEST_F(VaroAdsTest, StartUpStartsTheMediationInstallsTheListenersAndShowsTheBackfill) {
    ads->AwakeCustom();
    ASSERT_TRUE(FrontAds::awaked);
    EXPECT_EQ(FrontAds::mediation->videoNet->networkConfig.APP_ID,
              std::string(VaroBuildConfig::VIDEONET_ANDROID_GAME_ID));
    EXPECT_TRUE(FrontBannerAd::_adDisplayListener);
    EXPECT_TRUE(FrontInterstitialAd::_adDisplayListener);
    EXPECT_TRUE(FrontIncentivizedAd::_adDisplayListener);
    EXPECT_EQ(ads->showOptions.Position, FrontBannerShowOptions::POSITION_TOP);
    EXPECT_TRUE(ads->backFillBanner);
    EXPECT_FALSE(ads->networkBanner);
    EXPECT_TRUE(ads->backFillQuillon->activeSelf());
    ExpectBannerObjectsFollowTheFlags();
    EXPECT_FALSE(ads->interstitialCanvas->gameObject().activeSelf());
}

// The façade's own bookkeeping, with the front ends not started so that no network answers.
TEST_F(VaroAdsTest, BannerFlagsMoveBetweenNoneBackfillAndNetwork) {
    struct Step {
        const char* what;
        std::function<void()> act;
        bool backFill, network;
        int layoutsTold;  // raises of onBannerShow
    };
    const Step steps[] = {
        {"hide", [&] { ads->HideBanner(); }, false, false, 1},
        {"show without a network banner", [&] { ads->ShowBanner(); }, true, false, 1},
        {"loaded", [&] { ads->BannerListener("loaded", "t"); }, false, true, 0},
        {"show keeps the network banner", [&] { ads->ShowBanner(); }, false, true, 1},
        {"click", [&] { ads->BannerListener("click", "t"); }, false, true, 0},
        {"error", [&] { ads->BannerListener("error", "t"); }, true, false, 1},
        {"hide again", [&] { ads->HideBanner(); }, false, false, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const int before = bannerShows;
        s.act();
        EXPECT_EQ(ads->backFillBanner, s.backFill);
        EXPECT_EQ(ads->networkBanner, s.network);
        EXPECT_EQ(bannerShows - before, s.layoutsTold);
        ExpectBannerObjectsFollowTheFlags();
    }
    EXPECT_TRUE(log.Entries().empty()) << "the banner listener logs nothing";
}

TEST_F(VaroAdsTest, InterstitialRequestsAlternateAndRewardedRequestsResetTheAlternation) {
    StartAndWaitUntilReady();
    struct Request {
        VaroInAppsCurrencyName currency;
        bool spender;
        bool answer;
    };
    const Request sequence[] = {
        {EMPTY, false, false}, {EMPTY, false, true}, {EMPTY, false, false},
        {FUEL, false, true},  // clears the flag: the next interstitial is skipped
        {EMPTY, false, false}, {EMPTY, true, false}, {EMPTY, true, false},  // a likely spender sees none
        {EMPTY, false, true},                                               // the flag did not move meanwhile
        {FUEL, true, true},  // rewarded requests are unaffected
    };
    int shown = 0;
    for (const Request& r : sequence) {
        spender = r.spender;
        const bool answer = ads->ShowFullAd(r.currency, 1);
        EXPECT_EQ(answer, r.answer) << "request " << shown;
        ++shown;
    }
}

TEST_F(VaroAdsTest, ARequestShowsTheRewardedTypeAndHidesTheBanner) {
    StartAndWaitUntilReady();
    ads->ShowFullAd(FUEL, 1);  // shown at once: no pacing for rewarded requests
    EXPECT_FALSE(ads->backFillBanner || ads->networkBanner);
    ExpectBannerObjectsFollowTheFlags();
    Advance(0.3);
    EXPECT_TRUE(client.advertShowing());
    EXPECT_EQ(client.advertPlacement(), "rewardedVideo");
    EXPECT_EQ(ads->currencyNameDisplayed, FUEL);
    EXPECT_EQ(ads->currencyAmountDisplayed, 1.0f);
    EXPECT_FALSE(ads->interstitialCanvas->gameObject().activeSelf());
}

TEST_F(VaroAdsTest, WithNothingReadyTheFallbackScreenShowsAndNothingIsGranted) {
    ads->AwakeCustom();
    ledger->SetCurrencyAmount(FUEL, 3);
    EXPECT_TRUE(ads->ShowFullAd(FUEL, 1));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[VaroAds] ShowFullAd: none_available"));
    EXPECT_TRUE(ads->interstitialCanvas->gameObject().activeSelf());
    EXPECT_FALSE(ads->backFillBanner || ads->networkBanner);
    Advance(1.0);
    EXPECT_EQ(ledger->GetCurrencyAmount(FUEL), 3.0f);

    // Escape presses its close button; the banner stays hidden until the next ShowBanner.
    engine::Input::InjectKey(engine::Key::Escape, true);
    Advance(0.1);
    engine::Input::InjectKey(engine::Key::Escape, false);
    Advance(0.1);
    EXPECT_FALSE(ads->interstitialCanvas->gameObject().activeSelf());
    EXPECT_FALSE(ads->bannerCanvas->activeSelf());
}

TEST_F(VaroAdsTest, CompletionGrantsTheRequestAndBringsTheBannerBack) {
    ads->AwakeCustom();
    ledger->SetCurrencyAmount(FUEL, 3);
    std::vector<std::pair<VaroInAppsCurrencyName, float>> completed;
    ads->onRewardedCompleted.Add([&](VaroInAppsCurrencyName c, float a) { completed.emplace_back(c, a); });

    ads->ShowFullAd(FUEL, 2);  // fallback screen: nothing is ready yet
    log.Clear();
    ads->RewardedListener("show", "Mediation_OnRewardedShow");
    ads->RewardedListener("incentivized_result_incomplete", "x");
    EXPECT_EQ(ledger->GetCurrencyAmount(FUEL), 3.0f);
    ads->RewardedListener("incentivized_result_complete", "Mediation_OnRewardedCompleted");
    EXPECT_EQ(ledger->GetCurrencyAmount(FUEL), 5.0f);
    EXPECT_EQ(log.Lines(LogLevel::Info),
              (Lines{"[VaroAds] rewardedListener adState: show adTag: Mediation_OnRewardedShow",
                     "[VaroAds] rewardedListener adState: incentivized_result_incomplete adTag: x",
                     "[VaroAds] rewardedListener adState: incentivized_result_complete adTag: "
                     "Mediation_OnRewardedCompleted",
                     "AddCurrencyAmount: FUEL | amount: 2"}));
    EXPECT_TRUE(ads->backFillBanner || ads->networkBanner) << "the banner is asked for again";

    // An interstitial grants nothing but is reported all the same.
    ads->ShowFullAd(EMPTY, 1);
    ads->ShowFullAd(EMPTY, 1);
    ads->InterstitialListener("hide", "Mediation_OnInterstitialCompleted");
    EXPECT_EQ(ledger->GetCurrencyAmount(FUEL), 5.0f);
    EXPECT_EQ(completed,
              (std::vector<std::pair<VaroInAppsCurrencyName, float>>{{FUEL, 2.0f}, {EMPTY, 1.0f}}));
    EXPECT_TRUE(log.Contains(
        LogLevel::Info,
        "[VaroAds] interstitialListener adState: hide adTag: Mediation_OnInterstitialCompleted"));
}

// A request answered by an advert that then fails (asked again right after a video, before the
// placement is ready again) or is skipped: nothing is granted, the fallback screen shows and the
// banner is asked for again.
class VaroAdsEarlyEndTest : public VaroAdsTest {
  protected:
    void ExpectFallbackAfterAnEarlyEnd(bool skip) {
        client.config().placements[1].skipAfter = skip ? 1.0 : -1.0;
        StartAndWaitUntilReady();
        ledger->SetCurrencyAmount(FUEL, 3);
        ASSERT_TRUE(ads->ShowFullAd(FUEL, 1));
        Advance(0.3);
        ASSERT_TRUE(client.advertShowing());
        float expected = 3.0f;
        if (skip) {
            Advance(1.0);
            ASSERT_TRUE(client.Close());
        } else {
            Advance(5.0);
            ASSERT_TRUE(client.Close());  // watched to the end
            Advance(0.1);
            expected = 4.0f;
            ASSERT_EQ(ledger->GetCurrencyAmount(FUEL), expected);
            // The adapter still counts the placement as ready; the network has not fetched a new one.
            ASSERT_TRUE(ads->ShowFullAd(FUEL, 1));
        }
        ASSERT_FALSE(ads->interstitialCanvas->gameObject().activeSelf());
        Advance(0.1);
        EXPECT_TRUE(ads->interstitialCanvas->gameObject().activeSelf());
        EXPECT_TRUE(ads->backFillBanner || ads->networkBanner) << "the banner is asked for again";
        EXPECT_TRUE(
            log.Contains(LogLevel::Info, "[VaroAds] FullAdIncomplete: fallback screen, nothing granted"));
        EXPECT_EQ(ledger->GetCurrencyAmount(FUEL), expected);
    }
};

TEST_F(VaroAdsEarlyEndTest, AFailedAdvertTakesTheFallbackScreenAndBringsTheBannerBack) {
    ExpectFallbackAfterAnEarlyEnd(false);
}

TEST_F(VaroAdsEarlyEndTest, ASkippedAdvertTakesTheFallbackScreenAndBringsTheBannerBack) {
    ExpectFallbackAfterAnEarlyEnd(true);
}

// The rewarded type first, then the interstitial type (here on a placement of its own), then the
// fallback screen.
class VaroAdsFallBackTest : public VaroAdsTest {
  protected:
    // The placement the request shows; empty when it shows the fallback screen.
    std::string PlacementShown(bool rewardedFill, bool interstitialFill) {
        client.config().placements = {
            {"banner", engine::VideoAdPlacementType::Banner, true, 0, 0, -1},
            {"rewardedVideo", engine::VideoAdPlacementType::Video, rewardedFill, 1.0, 5.0, -1},
            {"video", engine::VideoAdPlacementType::Video, interstitialFill, 1.0, 5.0, -1},
        };
        ads->AwakeCustom();
        FrontAds::mediation->videoNet->networkConfig.INTERSTITIAL_ID = "video";
        Advance(5.0 + 0.5 + 1.1);
        EXPECT_TRUE(ads->ShowFullAd(FUEL, 1));
        Advance(0.3);
        EXPECT_EQ(ads->interstitialCanvas->gameObject().activeSelf(), !client.advertShowing());
        return client.advertPlacement();
    }
};

TEST_F(VaroAdsFallBackTest, TheRewardedTypeComesFirst) {
    EXPECT_EQ(PlacementShown(true, true), "rewardedVideo");
}

TEST_F(VaroAdsFallBackTest, WithoutARewardedAdvertTheInterstitialShows) {
    EXPECT_EQ(PlacementShown(false, true), "video");
}

TEST_F(VaroAdsFallBackTest, WithNeitherTheFallbackScreenShows) {
    EXPECT_EQ(PlacementShown(false, false), "");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[VaroAds] ShowFullAd: none_available"));
}

TEST_F(VaroAdsTest, AudioStatesPauseAndResumeAllAudio) {
    ads->AwakeCustom();
    ads->InterstitialListener("audio_starting", "t");
    EXPECT_TRUE(engine::AudioSystem::IsPaused());
    ads->InterstitialListener("audio_finished", "t");
    EXPECT_FALSE(engine::AudioSystem::IsPaused());
    ads->RewardedListener("audio_starting", "t");
    EXPECT_TRUE(engine::AudioSystem::IsPaused());
    ads->RewardedListener("audio_finished", "t");
    EXPECT_FALSE(engine::AudioSystem::IsPaused());
}

TEST_F(VaroAdsTest, ContentMovesDownByTheNetworkBannerInCanvasUnits) {
    FittedCanvas fitted = MakeCanvas("GameCanvas", 2.0f);
    StartAndWaitUntilReady();
    ShowNetworkBanner();
    EXPECT_EQ(ads->oldBannerHeight, 100.0f);
    EXPECT_EQ(fitted.content->offsetMax(), engine::Vec2(0.0f, -50.0f));
    EXPECT_EQ(fitted.content->offsetMin(), engine::Vec2(0.0f, 0.0f));
    ExpectBannerObjectsFollowTheFlags();
}

// Until the network shows its banner the backfill keeps the strip: a request alone changes nothing.
TEST_F(VaroAdsTest, TheBackfillStaysUntilTheNetworkBannerIsOnScreen) {
    StartAndWaitUntilReady();
    ads->ShowBanner();
    EXPECT_TRUE(ads->backFillBanner);
    EXPECT_FALSE(ads->networkBanner);
    EXPECT_TRUE(ads->backFillQuillon->activeInHierarchy());
    ExpectBannerObjectsFollowTheFlags();
    Advance(0.3);
    EXPECT_TRUE(ads->networkBanner);
    EXPECT_FALSE(ads->backFillQuillon->activeSelf());
}

// The content moves by the banner the network really shows (169 pixels on 1440 x 3200 at 300 dpi),
// not by the phone height computed from the density (94).
TEST_F(VaroAdsTest, ContentMakesRoomForTheBannerRectangleTheNetworkReports) {
    engine::Screen::width = 1440;
    engine::Screen::height = 3200;
    engine::Screen::dpi = 300;
    FittedCanvas fitted = MakeCanvas("GameCanvas", 1.0f);
    StartAndWaitUntilReady();
    ShowNetworkBanner();
    EXPECT_EQ(ads->oldBannerHeight, 169.0f);
    EXPECT_EQ(fitted.content->offsetMax(), engine::Vec2(0.0f, -169.0f));
    EXPECT_NEAR(ads->bannerBackground->offsetMax().y, 169.0f, 1e-3);
}

TEST_F(VaroAdsTest, ABannerErrorShowsTheBackfillAt64Pixels) {
    client.config().placements[0].fill = false;
    FittedCanvas fitted = MakeCanvas("GameCanvas", 1.5f);
    StartAndWaitUntilReady();
    ASSERT_TRUE(log.Contains(LogLevel::Error,
                             "[VaroAdNetwork_VideoNet] OnBannerFailed: No fill for placement 'banner'"));
    EXPECT_TRUE(ads->backFillBanner);
    EXPECT_EQ(ads->bannerCanvasScale, 1.5f);
    EXPECT_NEAR(ads->bannerBackground->offsetMax().y, 42.667f, 1e-3);
    EXPECT_NEAR(fitted.content->offsetMax().y, -42.667f, 1e-3);
    EXPECT_EQ(fitted.content->offsetMax().x, 0.0f);
    ExpectBannerObjectsFollowTheFlags();
}

// The banner area's dark strip is as high as the banner really in it, also where no canvas makes
// room for the banner (the game scene): the network banner, then the backfill after an error, and
// the backfill again when a "loaded" brings no banner on screen.
TEST_F(VaroAdsTest, TheBannerStripIsAsHighAsTheBannerOnScreen) {
    StartAndWaitUntilReady();
    ShowNetworkBanner();
    EXPECT_NEAR(ads->bannerBackground->offsetMax().y, 100.0f, 1e-4);

    ads->BannerListener("error", "t");
    EXPECT_TRUE(ads->backFillQuillon->activeInHierarchy());
    EXPECT_NEAR(ads->bannerBackground->offsetMax().y, 64.0f, 1e-4);

    FrontAds::Network()->ShowBanner(false);  // gone from the screen before the façade hears "loaded"
    ads->BannerListener("loaded", "t");
    EXPECT_FALSE(ads->backFillQuillon->activeSelf());
    Advance(4.0);  // the size routine's budget passes with no banner on screen
    EXPECT_FALSE(ads->bannerSizeRoutineRunning());
    EXPECT_TRUE(ads->backFillBanner);
    EXPECT_FALSE(ads->networkBanner);
    EXPECT_TRUE(ads->backFillQuillon->activeInHierarchy());
    EXPECT_NEAR(ads->bannerBackground->offsetMax().y, 64.0f, 1e-4);
}

TEST_F(VaroAdsTest, HidingTheBannerPutsEveryFittedCanvasBackAtOnce) {
    FittedCanvas first = MakeCanvas("First", 2.0f);
    FittedCanvas second = MakeCanvas("Second", 1.0f);
    StartAndWaitUntilReady();
    ShowNetworkBanner();
    ASSERT_EQ(second.content->offsetMax(), engine::Vec2(0.0f, -100.0f));
    ads->HideBanner();
    EXPECT_EQ(first.content->offsetMax(), engine::Vec2(0.0f, 0.0f));
    EXPECT_EQ(second.content->offsetMax(), engine::Vec2(0.0f, 0.0f));
}

TEST_F(VaroAdsTest, WorldSpaceCanvasesAndBrokenCanvasesAreLeftAlone) {
    FittedCanvas world = MakeCanvas("WorldCanvas", 1.0f, false, engine::Canvas::RenderMode::WorldSpace);
    world.content->SetOffsetMax({3.0f, 4.0f});
    ads->AwakeCustom();
    ads->CheckBannerDisplayed(*world.canvas);
    EXPECT_EQ(world.content->offsetMax(), engine::Vec2(3.0f, 4.0f));
    EXPECT_TRUE(log.Entries().empty());

    engine::GameObject* broken = engine::GameObject::Create("Broken", root);
    auto* canvas = broken->AddComponent<engine::Canvas>();
    engine::GameObject::Create("Plain", broken);
    ads->CheckBannerDisplayed(*canvas);
    EXPECT_EQ(
        log.Lines(LogLevel::Error),
        Lines{"[CANVAS SETUP ERROR] : o filho (Plain) do canvas (Broken) não possui um RectTransform!"});
}

TEST_F(VaroAdsTest, TheSizeRoutineRunsOnceAtATimeAndGivesUpAfterItsTimeBudget) {
    ads->AwakeCustom();
    const std::size_t before = world.routines().Count();
    ads->BannerListener("loaded", "t");
    ads->BannerListener("loaded", "t");
    EXPECT_EQ(world.routines().Count(), before + 1);
    EXPECT_TRUE(ads->bannerSizeRoutineRunning());

    // No banner height arrives: polls of five 50 ms frames until 3 s have been counted.
    const int shows = bannerShows;
    Advance(2.5);
    EXPECT_TRUE(ads->bannerSizeRoutineRunning());
    EXPECT_EQ(bannerShows, shows);
    Advance(2.0);
    EXPECT_FALSE(ads->bannerSizeRoutineRunning());
    EXPECT_EQ(bannerShows, shows + 1);
    EXPECT_EQ(ads->oldBannerHeight, 0.0f);
    EXPECT_GT(ads->countTimeout, ads->bannerTimeOut);
    EXPECT_FLOAT_EQ(ads->dt, 0.25f);
}

TEST_F(VaroAdsTest, TheSizeRoutineAppliesANewHeightAtOnceAndAnUnchangedOneAfterAPoll) {
    StartAndWaitUntilReady();
    ShowNetworkBanner();
    ASSERT_EQ(ads->oldBannerHeight, 100.0f);
    EXPECT_NEAR(ads->bannerBackground->offsetMax().y, 100.0f, 1e-4);

    const int shows = bannerShows;
    ads->BannerListener("loaded", "t");  // same height: waits one poll first
    EXPECT_EQ(bannerShows, shows);
    Advance(0.4);
    EXPECT_EQ(bannerShows, shows + 1);
    EXPECT_FALSE(ads->bannerSizeRoutineRunning());
}

TEST_F(VaroAdsTest, TheBackfillButtonOpensThePromotedGamesStorePage) {
    EXPECT_EQ(VaroAds::BackFillPage(VaroPlatformTarget::Android_GooglePlay),
              VaroBuildConfig::BACKFILL_GPLAY_PAGE);
    EXPECT_EQ(VaroAds::BackFillPage(VaroPlatformTarget::Apple_iOS), VaroBuildConfig::BACKFILL_IOS_PAGE);
    EXPECT_EQ(VaroAds::BackFillPage(VaroPlatformTarget::Apple_MacOSX), VaroBuildConfig::BACKFILL_MAC_PAGE);
    for (auto other : {VaroPlatformTarget::Android_Amazon, VaroPlatformTarget::HTML5_WebGL,
                       VaroPlatformTarget::Windows_Store, VaroPlatformTarget::Linux_Desktop})
        EXPECT_TRUE(VaroAds::BackFillPage(other).empty());

    engine::UrlOpener::SetMode(engine::UrlOpener::Mode::RecordOnly);
    engine::UrlOpener::ClearRequests();
    ads->AwakeCustom();
    ads->backFillQuillon->GetComponent<engine::Button>()->Press();
    ASSERT_EQ(engine::UrlOpener::Requests().size(), 1u);
    EXPECT_EQ(engine::UrlOpener::Requests()[0].url, VaroAds::BackFillPage(VaroBuildConfig::BUILD_PLATFORM));
}

}  // namespace
}  // namespace ringline::test
