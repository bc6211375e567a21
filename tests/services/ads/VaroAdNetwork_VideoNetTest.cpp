#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Screen.h"
#include "services/ads/VaroAdNetwork_VideoNet.h"
#include "tests/services/ads/AdsRig.h"

namespace ringline::test {
namespace {

using AdType = VaroAdNetwork::AdType;
using Position = VaroAdNetwork::BannerScreenPosition;
using engine::LogLevel;
using engine::VideoAdShowResult;
using Lines = std::vector<std::string>;

class VideoNetTest : public AdsRig {
  protected:
    VideoNetTest() {
        for (auto* e : {&net.OnRewardedCompleted, &net.OnInterstitialCompleted, &net.OnBannerLoaded,
                        &net.OnBannerError}) {
            const char* name = e == &net.OnRewardedCompleted       ? "rewarded"
                               : e == &net.OnInterstitialCompleted ? "interstitial"
                               : e == &net.OnBannerLoaded          ? "loaded"
                                                                   : "error";
            e->Add([this, name] { raised.push_back(name); });
        }
    }
    // As the mediation starts it: position, 5 s delay, then the id.
    void StartWithId(const std::string& id) {
        net.StartNetwork(Position::TOP_CENTER, 5.0f);
        net.networkConfig.APP_ID = id;
    }
    // Starts, runs the network's start-up, and waits until the banner and the video are ready.
    void StartAndWaitUntilReady() {
        StartWithId("1234567");
        Advance(5.0 + 0.5 + 1.2);
        raised.clear();
        log.Clear();
    }

    VaroAdNetwork_VideoNet& net = *root->AddComponent<VaroAdNetwork_VideoNet>();
    Lines raised;
};

TEST_F(VideoNetTest, BannerHeightFollowsDensityAndTheTabletTestWithHalvesToEven) {
    struct Case {
        int width, height;
        float dpi;
        bool tablet;
        float diagonal;
        float bannerHeight;
    };
    const Case cases[] = {
        {1536, 2048, 264, true, 9.70f, 148},   // 148.5
        {1080, 2340, 401, false, 6.43f, 125},  // 125.3125
        {1440, 3200, 300, false, 11.70f, 94},  // whole-number aspect 2: a phone, 93.75
        {800, 1280, 160, true, 9.43f, 90},
        {2048, 1536, 264, true, 9.70f, 148},  // landscape counts the same
    };
    net.bannerIsVisible = true;
    for (const Case& c : cases) {
        engine::Screen::width = c.width;
        engine::Screen::height = c.height;
        engine::Screen::dpi = c.dpi;
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(VaroAdNetwork_VideoNet::IsTablet(), c.tablet);
        EXPECT_NEAR(VaroAdNetwork_VideoNet::DeviceDiagonalSizeInInches(), c.diagonal, 0.01f);
        EXPECT_EQ(net.GetBannerHeight(), c.bannerHeight);
    }

    net.bannerIsVisible = false;
    EXPECT_EQ(net.GetBannerHeight(), 0.0f);
    net.bannerIsVisible = true;
    LoadScene(MENU_SCENE);
    EXPECT_EQ(net.GetBannerHeight(), 0.0f);

    // A screen without size is a phone rather than a division by zero.
    engine::Screen::width = 0;
    EXPECT_FALSE(VaroAdNetwork_VideoNet::IsTablet());
}

TEST_F(VideoNetTest, StartUpRunsAfterTheDelayWithTheIdWrittenAfterStartAndLoadsTheBanner) {
    client.config().placements[1].readyDelay = 2.0;
    client.SetDebugMode(true);
    StartWithId("1234567");
    Advance(4.9);
    EXPECT_EQ(client.state(), engine::VideoAdClient::State::NotInitialized);
    Advance(0.15);
    EXPECT_EQ(client.state(), engine::VideoAdClient::State::Initializing);
    EXPECT_EQ(client.gameId(), "1234567");
    EXPECT_EQ(client.testMode(), engine::Application::isDebugBuild);
    EXPECT_FALSE(client.isDebugMode());
    EXPECT_EQ(client.bannerPosition(), engine::VideoAdBannerPosition::TOP_CENTER);
    EXPECT_FALSE(net.AdAvailable(AdType::BANNER));

    Advance(0.5 + 1.05);  // start-up, then the banner load
    EXPECT_TRUE(net.AdAvailable(AdType::BANNER));
    EXPECT_FALSE(net.AdAvailable(AdType::REWARDED));
    EXPECT_TRUE(raised.empty()) << "a loaded banner is only marked ready";
    Advance(1.0);
    // One ready placement serves both full-screen types.
    EXPECT_TRUE(net.AdAvailable(AdType::REWARDED));
    EXPECT_TRUE(net.AdAvailable(AdType::INTERSTITIAL));
}

TEST_F(VideoNetTest, ReadinessTrimsThePlacementIdAndComparesExactly) {
    net.StartNetwork(Position::TOP_CENTER, 5.0f);
    net.OnVideoNetReady("RewardedVideo");
    EXPECT_FALSE(net.AdAvailable(AdType::REWARDED));
    net.OnVideoNetReady(" rewardedVideo\t ");
    EXPECT_TRUE(net.AdAvailable(AdType::REWARDED));
    EXPECT_TRUE(net.AdAvailable(AdType::INTERSTITIAL));
    EXPECT_FALSE(net.AdAvailable(AdType::BANNER));

    net.StartNetwork(Position::TOP_CENTER, 5.0f);
    net.networkConfig.INTERSTITIAL_ID = "video";
    net.OnVideoNetReady("video");
    EXPECT_TRUE(net.AdAvailable(AdType::INTERSTITIAL));
    EXPECT_FALSE(net.AdAvailable(AdType::REWARDED));
}

TEST_F(VideoNetTest, OnlyAFinishedAdvertRaisesACompletionAndTheRewardedIdIsTestedFirst) {
    net.StartNetwork(Position::TOP_CENTER, 5.0f);
    struct Case {
        std::string interstitialId;
        std::string placement;
        VideoAdShowResult result;
        Lines expected;
    };
    const Case cases[] = {
        {"rewardedVideo", "rewardedVideo", VideoAdShowResult::Skipped, {}},
        {"rewardedVideo", "rewardedVideo", VideoAdShowResult::Failed, {}},
        {"rewardedVideo", "rewardedVideo", VideoAdShowResult::Finished, {"rewarded"}},
        {"video", "video", VideoAdShowResult::Finished, {"interstitial"}},
        {"video", "other", VideoAdShowResult::Finished, {}},
    };
    for (const Case& c : cases) {
        net.networkConfig.INTERSTITIAL_ID = c.interstitialId;
        raised.clear();
        log.Clear();
        net.OnVideoNetDidFinish(c.placement, c.result);
        EXPECT_EQ(raised, c.expected) << c.placement;
        EXPECT_EQ(log.Lines(LogLevel::Info),
                  Lines{"[VaroAdNework_VideoNet] OnVideoNetDidFinish: " + c.placement +
                        " | ShowResult: " + std::string(engine::ShowResultName(c.result))});
    }
}

TEST_F(VideoNetTest, RewardedShowPlaysTheAdvertAndReportsItsEndThroughTheListener) {
    StartAndWaitUntilReady();
    net.Show(AdType::REWARDED, false);
    Advance(0.5);
    EXPECT_FALSE(client.advertShowing());

    net.Show(AdType::REWARDED, true);
    Advance(0.3);
    ASSERT_TRUE(client.advertShowing());
    EXPECT_EQ(client.advertPlacement(), "rewardedVideo");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[VaroAdNework_VideoNet] OnVideoNetDidStart: rewardedVideo"));
    Advance(5.0);
    ASSERT_TRUE(client.Close());
    Advance(0.1);
    EXPECT_EQ(raised, Lines{"rewarded"});
    // Readiness is never cleared by a show.
    EXPECT_TRUE(net.AdAvailable(AdType::REWARDED));
}

TEST_F(VideoNetTest, NetworkErrorsAreLoggedWithTheListenerTag) {
    StartWithId("");  // no application id: passed on as it is, and the network refuses it
    Advance(5.0 + 0.6);
    EXPECT_EQ(log.Lines(LogLevel::Error)[0],
              "[VaroAdNework_VideoNet] OnVideoNetDidError: Initialization failed: game id '' is not valid");
    // The banner waiting for the start-up fails with it; nothing is completed.
    EXPECT_EQ(raised, Lines{"error"});
}

TEST_F(VideoNetTest, BannerLoadedIsRaisedOnlyWhenTheNetworkConfirmsTheBannerOnScreen) {
    StartAndWaitUntilReady();
    net.Show(AdType::BANNER, true);
    EXPECT_TRUE(raised.empty()) << "asked for, not yet on screen";
    EXPECT_FALSE(net.bannerIsVisible);
    Advance(0.3);
    EXPECT_EQ(raised, Lines{"loaded"});
    EXPECT_TRUE(net.bannerIsVisible);
    EXPECT_TRUE(client.bannerVisible());

    net.Show(AdType::BANNER, false);
    EXPECT_FALSE(net.bannerIsVisible);
    EXPECT_FALSE(client.bannerVisible());
    EXPECT_EQ(raised.size(), 1u);
}

// On 1440 x 3200 at 300 dpi the computed height is a phone's 94 pixels, but the network shows its
// wide banner there: 169 pixels.
TEST_F(VideoNetTest, TheBannerHeightIsTheOneTheNetworkReportsOnScreen) {
    engine::Screen::width = 1440;
    engine::Screen::height = 3200;
    engine::Screen::dpi = 300;
    ASSERT_EQ(VaroAdNetwork_VideoNet::ComputedBannerHeight(), 94.0f);
    StartAndWaitUntilReady();
    net.Show(AdType::BANNER, true);
    Advance(0.3);
    ASSERT_TRUE(client.bannerVisible());
    EXPECT_EQ(client.bannerRect().height, 169);
    EXPECT_EQ(net.GetBannerHeight(), 169.0f);
}

TEST_F(VideoNetTest, ABannerAskedForBeforeTheNetworkStartedIsShownOnceItLoads) {
    StartWithId("1234567");
    net.Show(AdType::BANNER, true);  // the first scene asks at once; the network starts 5 s later
    Advance(1.0);
    EXPECT_FALSE(client.bannerVisible());
    Advance(5.0 + 0.5 + 1.2);
    EXPECT_TRUE(client.bannerVisible());
    EXPECT_TRUE(net.bannerIsVisible);

    // Hidden before it loaded: it stays hidden.
    net.Show(AdType::BANNER, false);
    net.NetworkBannerLoaded();
    Advance(1.0);
    EXPECT_FALSE(client.bannerVisible());
}

TEST_F(VideoNetTest, MenuScenesGetNoBanner) {
    StartAndWaitUntilReady();
    net.Show(AdType::BANNER, true);
    LoadScene(MENU_SCENE);
    Advance(0.3);  // the confirmation arrives in the menu scene: hidden, the flag left alone
    EXPECT_FALSE(client.bannerVisible());
    EXPECT_FALSE(net.bannerIsVisible);

    LoadScene(GAME_SCENE);
    net.Show(AdType::BANNER, true);
    Advance(0.3);
    ASSERT_TRUE(net.bannerIsVisible);
    LoadScene(MENU_SCENE);
    raised.clear();
    net.Show(AdType::BANNER, true);  // a show request in a menu scene hides
    EXPECT_FALSE(client.bannerVisible());
    EXPECT_FALSE(net.bannerIsVisible);
    EXPECT_TRUE(raised.empty());
}

TEST_F(VideoNetTest, BannerFailureIsLoggedRaisedAndReloadedOnce30SecondsAfterTheLastFailure) {
    net.VaroAdNetwork::StartNetwork(Position::TOP_CENTER, 5.0f);  // readiness only, no start-up
    net.bannerIsVisible = true;
    (*net.adTypeIsReady)[0] = true;
    const std::string line = "[VaroAdNetwork_VideoNet] OnBannerFailed: ";

    net.NetworkBannerFailed("first");
    EXPECT_EQ(log.Lines(LogLevel::Error), Lines{line + "first"});
    EXPECT_EQ(raised, Lines{"error"});
    EXPECT_FALSE(net.bannerIsVisible);
    EXPECT_FALSE(net.AdAvailable(AdType::BANNER));
    Advance(10.0);
    net.NetworkBannerFailed("second");

    // The client is not started, so a reload fails in the frame after it is requested.
    Advance(29.9);
    EXPECT_EQ(log.Lines(LogLevel::Error).size(), 2u) << "the first reload was cancelled";
    Advance(0.2);
    ASSERT_EQ(log.Lines(LogLevel::Error).size(), 3u);
    EXPECT_EQ(log.Lines(LogLevel::Error)[2], line + "Banner load failed: the client is not initialized");
    EXPECT_TRUE(net.IsInvoking("LoadBanner"));
}

TEST_F(VideoNetTest, ABannerWithoutFillFailsAndIsRetriedEvery30Seconds) {
    client.config().placements[0].fill = false;
    StartWithId("1234567");
    Advance(5.0 + 0.5 + 1.1);
    EXPECT_EQ(log.Lines(LogLevel::Error),
              Lines{"[VaroAdNetwork_VideoNet] OnBannerFailed: No fill for placement 'banner'"});
    EXPECT_EQ(raised, Lines{"error"});
    EXPECT_FALSE(net.AdAvailable(AdType::BANNER));

    // Still no fill: the reload fails again and schedules the next one.
    Advance(31.0);
    EXPECT_EQ(log.Lines(LogLevel::Error).size(), 2u);
    EXPECT_EQ(raised, (Lines{"error", "error"}));
}

TEST_F(VideoNetTest, ADestroyedAdapterIsNoLongerCalledBack) {
    StartAndWaitUntilReady();
    net.Show(AdType::BANNER, true);
    engine::Object::DestroyImmediate(&net);
    Advance(0.5);
    EXPECT_TRUE(client.bannerVisible());
    EXPECT_TRUE(raised.empty());
}

}  // namespace
}  // namespace ringline::test
