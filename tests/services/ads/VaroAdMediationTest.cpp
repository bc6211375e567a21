#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Screen.h"
#include "services/ads/FrontBannerAd.h"
#include "services/ads/FrontIncentivizedAd.h"
#include "services/ads/FrontInterstitialAd.h"
#include "services/ads/FrontVideoAd.h"
#include "services/ads/VaroAdMediation.h"
#include "services/ads/VaroAdNetwork_VideoNet.h"
#include "tests/services/ads/AdsRig.h"

namespace ringline::test {
namespace {

using AdType = VaroAdNetwork::AdType;
using Lines = std::vector<std::string>;

class MediationTest : public AdsRig {
  protected:
    MediationTest() {
        auto record = [this](const char* frontEnd) {
            return [this, frontEnd](const std::string& state, const std::string& tag) {
                heard.push_back(std::string(frontEnd) + " " + state + " " + tag);
            };
        };
        FrontBannerAd::SetDisplayListener(record("banner"));
        FrontInterstitialAd::SetDisplayListener(record("interstitial"));
        FrontIncentivizedAd::SetDisplayListener(record("incentivized"));
        // Phone, 50 density-independent pixels at 160 dpi.
        engine::Screen::width = 320;
        engine::Screen::height = 480;
        engine::Screen::dpi = 160;
    }
    VaroAdNetwork_VideoNet& Net() { return *FrontAds::mediation->videoNet; }
    void StartAndWaitUntilReady() {
        FrontAds::Start("ios", "1234567");
        Advance(5.0 + 0.5 + 1.1);
        heard.clear();
    }
    Lines heard;
};

TEST_F(MediationTest, FrontEndsDoNothingBeforeStart) {
    engine::Rect rect{1, 2, 3, 4};
    EXPECT_FALSE(FrontBannerAd::GetCurrentBannerDimensions(rect));
    EXPECT_EQ(rect, engine::Rect{});
    EXPECT_FALSE(FrontIncentivizedAd::IsAvailable());
    EXPECT_FALSE(FrontInterstitialAd::IsAvailable());
    EXPECT_FALSE(FrontVideoAd::IsAvailable());
    FrontBannerAd::ShowWithOptions({});
    FrontBannerAd::Hide();
    FrontIncentivizedAd::Show();
    FrontInterstitialAd::Show();
    FrontVideoAd::Show();
    Advance(1.0);
    EXPECT_EQ(client.state(), engine::VideoAdClient::State::NotInitialized);
    EXPECT_FALSE(client.bannerVisible());
    EXPECT_FALSE(client.advertShowing());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(MediationTest, StartCreatesTheMediationAndAdapterOnTheRootWithTheAndroidId) {
    FrontAds::Start("ios id", "1234567");
    ASSERT_TRUE(FrontAds::awaked);
    ASSERT_TRUE(FrontAds::mediation);
    VaroAdMediation& mediation = *FrontAds::mediation;
    EXPECT_EQ(&mediation.gameObject(), root);
    ASSERT_TRUE(mediation.videoNet);
    EXPECT_EQ(&Net().gameObject(), root);
    EXPECT_TRUE(mediation.awaked);
    EXPECT_FALSE(mediation.bannerIsVisible);
    EXPECT_EQ(mediation.bannerPosition, VaroAdNetwork::BannerScreenPosition::TOP_CENTER);
    EXPECT_EQ(Net().bannerPosition, VaroAdNetwork::BannerScreenPosition::TOP_CENTER);
    EXPECT_EQ(Net().networkConfig.APP_ID, "1234567");

    // Nothing is available until the network has started 5 s later and its placement is ready.
    Advance(4.9);
    EXPECT_FALSE(FrontIncentivizedAd::IsAvailable());
    EXPECT_EQ(mediation.GetBannerHeight(), 0.0f);
    Advance(0.1 + 0.5 + 1.1);
    EXPECT_EQ(client.gameId(), "1234567");
    EXPECT_TRUE(FrontIncentivizedAd::IsAvailable());
    EXPECT_TRUE(FrontInterstitialAd::IsAvailable());
    EXPECT_TRUE(FrontVideoAd::IsAvailable());
}

TEST_F(MediationTest, NotificationsTravelFromTheAdapterToTheDisplayListeners) {
    StartAndWaitUntilReady();
    Net().RewardedCompleted();
    Net().BannerLoaded();
    Net().BannerError();
    // Interstitial completions are not bridged: they arrive on the rewarded placement.
    Net().InterstitialCompleted();
    EXPECT_EQ(heard,
              (Lines{"incentivized incentivized_result_complete Mediation_OnRewardedCompleted",
                     "banner loaded Mediation_OnBannerLoaded", "banner error Mediation_OnBannerError"}));

    heard.clear();
    FrontAds::Mediation_OnInterstitialCompleted();
    EXPECT_EQ(heard, Lines{"interstitial hide Mediation_OnInterstitialCompleted"});
}

TEST_F(MediationTest, MenuScenesStopBannerStatesButNotRewardedCompletions) {
    StartAndWaitUntilReady();
    LoadScene(MENU_SCENE);
    FrontBannerAd::ShowWithOptions({});
    Advance(0.5);
    EXPECT_FALSE(client.bannerVisible());
    Net().bannerIsVisible = true;
    engine::Rect rect;
    EXPECT_FALSE(FrontBannerAd::GetCurrentBannerDimensions(rect));
    EXPECT_EQ(rect, engine::Rect{});

    Net().BannerLoaded();
    Net().BannerError();
    Net().RewardedCompleted();
    EXPECT_EQ(heard, Lines{"incentivized incentivized_result_complete Mediation_OnRewardedCompleted"});
}

TEST_F(MediationTest, BannerDimensionsCarryTheHeightInEveryField) {
    StartAndWaitUntilReady();
    engine::Rect rect{7, 7, 7, 7};
    EXPECT_FALSE(FrontBannerAd::GetCurrentBannerDimensions(rect));
    EXPECT_EQ(rect, engine::Rect{});

    FrontBannerAd::ShowWithOptions({});
    Advance(0.3);
    ASSERT_TRUE(client.bannerVisible());
    EXPECT_TRUE(FrontBannerAd::GetCurrentBannerDimensions(rect));
    EXPECT_EQ(rect, (engine::Rect{50, 50, 50, 50}));

    // The front end talks to the adapter directly; the mediation's own flag is untouched.
    EXPECT_FALSE(FrontAds::mediation->bannerIsVisible);
    FrontBannerAd::Hide();
    EXPECT_FALSE(client.bannerVisible());
    EXPECT_FALSE(FrontBannerAd::GetCurrentBannerDimensions(rect));
}

TEST_F(MediationTest, MediationShowsOnlyBannersAndReportsTheHeightOnlyAfterItsOwnShow) {
    StartAndWaitUntilReady();
    VaroAdMediation& mediation = *FrontAds::mediation;
    mediation.Show(AdType::INTERSTITIAL, true);
    mediation.Show(AdType::REWARDED, true);
    Advance(0.5);
    EXPECT_FALSE(client.advertShowing());

    FrontBannerAd::ShowWithOptions({});
    Advance(0.3);
    EXPECT_EQ(Net().GetBannerHeight(), 50.0f);
    EXPECT_EQ(mediation.GetBannerHeight(), 0.0f);
    mediation.Show(AdType::BANNER, true);
    EXPECT_TRUE(mediation.bannerIsVisible);
    EXPECT_EQ(mediation.GetBannerHeight(), 50.0f);
    mediation.Show(AdType::BANNER, false);
    EXPECT_FALSE(client.bannerVisible());
    EXPECT_EQ(mediation.GetBannerHeight(), 0.0f);
}

TEST_F(MediationTest, AListenerSetTwiceKeepsOnlyTheSecond) {
    StartAndWaitUntilReady();
    Lines calls;
    FrontIncentivizedAd::SetDisplayListener(
        [&](const std::string& s, const std::string&) { calls.push_back("1 " + s); });
    FrontIncentivizedAd::SetDisplayListener(
        [&](const std::string& s, const std::string&) { calls.push_back("2 " + s); });
    Net().RewardedCompleted();
    EXPECT_EQ(calls, Lines{"2 incentivized_result_complete"});
}

TEST_F(MediationTest, WithoutARootNothingStarts) {
    VaroAdsHost::Clear();
    FrontAds::Start("ios", "1234567");
    EXPECT_FALSE(FrontAds::awaked);
    EXPECT_FALSE(FrontIncentivizedAd::IsAvailable());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

}  // namespace
}  // namespace ringline::test
