#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/ads/VaroAdNetwork.h"
#include "tests/services/ads/AdsRig.h"

namespace ringline::test {
namespace {

using AdType = VaroAdNetwork::AdType;
using Position = VaroAdNetwork::BannerScreenPosition;
constexpr AdType ALL_TYPES[] = {AdType::BANNER, AdType::INTERSTITIAL, AdType::REWARDED, AdType::NONE};

class VaroAdNetworkTest : public AdsRig {
  protected:
    VaroAdNetwork& network = *root->AddComponent<VaroAdNetwork>();
};

TEST_F(VaroAdNetworkTest, FreshConfigurationHasThePlacementDefaultsAndNoAppId) {
    const VaroAdNetwork::AdNetworkConfigType config;
    EXPECT_FALSE(config.APP_ID.has_value());
    EXPECT_EQ(config.BANNER_ID, "banner");
    EXPECT_EQ(config.INTERSTITIAL_ID, "rewardedVideo");
    EXPECT_EQ(config.REWARDED_ID, "rewardedVideo");
}

TEST_F(VaroAdNetworkTest, StartNetworkResetsTheConfigurationAndStartsAfterTheDelayInGameTime) {
    for (AdType t : ALL_TYPES) EXPECT_FALSE(network.AdAvailable(t));
    EXPECT_FALSE(network.adTypeIsReady.has_value());

    network.networkConfig.APP_ID = "written too early";
    network.networkConfig.BANNER_ID = "other";
    network.StartNetwork(Position::BOTTOM_RIGHT, 5.0f);
    EXPECT_FALSE(network.networkConfig.APP_ID.has_value());
    EXPECT_EQ(network.networkConfig.BANNER_ID, "banner");
    EXPECT_EQ(network.bannerPosition, Position::BOTTOM_RIGHT);
    ASSERT_TRUE(network.adTypeIsReady.has_value());
    EXPECT_EQ(network.adTypeIsReady->size(), 4u);
    for (AdType t : ALL_TYPES) EXPECT_FALSE(network.AdAvailable(t));
    EXPECT_FALSE(network.networkStarted);

    // Paused game time holds the start back.
    engine::Time::timeScale = 0.0f;
    Advance(6.0);
    EXPECT_FALSE(network.networkStarted);
    engine::Time::timeScale = 1.0f;
    Advance(4.9);
    EXPECT_FALSE(network.networkStarted);
    Advance(0.15);
    EXPECT_TRUE(network.networkStarted);
}

TEST_F(VaroAdNetworkTest, NotificationsReachSubscribersInOrderAndAnEmptyRaiseDoesNothing) {
    network.RewardedCompleted();
    network.InterstitialCompleted();
    network.BannerLoaded();
    network.BannerError();
    EXPECT_TRUE(log.Entries().empty());

    std::vector<std::string> calls;
    network.OnBannerLoaded.Add([&] { calls.push_back("first"); });
    network.OnBannerLoaded.Add([&] { calls.push_back("second"); });
    network.OnRewardedCompleted.Add([&] { calls.push_back("rewarded"); });
    network.OnInterstitialCompleted.Add([&] { calls.push_back("interstitial"); });
    network.OnBannerError.Add([&] { calls.push_back("error"); });
    network.BannerLoaded();
    network.RewardedCompleted();
    network.InterstitialCompleted();
    network.BannerError();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "rewarded", "interstitial", "error"}));
}

TEST_F(VaroAdNetworkTest, MenuScenesAreThoseWhoseLowerCaseNameContainsMenu) {
    EXPECT_FALSE(VaroAdNetwork::IsMenuScene());
    LoadScene(MENU_SCENE);
    EXPECT_TRUE(VaroAdNetwork::IsMenuScene());
    LoadScene(GAME_SCENE);
    EXPECT_FALSE(VaroAdNetwork::IsMenuScene());
}

}  // namespace
}  // namespace ringline::test
