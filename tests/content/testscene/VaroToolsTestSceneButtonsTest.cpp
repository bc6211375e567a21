#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestSceneRig.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "services/ads/VaroAds.h"
#include "services/buildconfig/VaroBuildConfig.h"
#include "services/core/VaroLoadingScene.h"
#include "services/social/VaroSocial.h"

namespace content::test {
namespace {

using ringline::VaroAds;
using ringline::VaroInAppsCurrencyName;

// What a press of one of the test scene's buttons can change, read without running a frame.
struct Effects {
    bool banner = false;             // a banner is wanted
    bool interstitialArmed = false;  // pacing lets the next interstitial through
    bool fallbackShown = false;
    VaroInAppsCurrencyName currencyDisplayed = VaroInAppsCurrencyName::EMPTY;
    std::string rewardText;
    int loginRequests = 0;
    std::vector<std::string> urls;
    std::string nextScene;
    bool operator==(const Effects&) const = default;
};

void PrintTo(const Effects& e, std::ostream* os) {
    *os << "{banner " << e.banner << ", armed " << e.interstitialArmed << ", fallback " << e.fallbackShown
        << ", currency " << static_cast<int>(e.currencyDisplayed) << ", reward '" << e.rewardText
        << "', logins " << e.loginRequests << ", urls " << e.urls.size()
        << (e.urls.empty() ? "" : " " + e.urls.back()) << ", next scene '" << e.nextScene << "'}";
}

class VaroToolsTestSceneButtonsTest : public TestSceneRig {
  protected:
    Effects Read() const {
        VaroAds* ads = ringline::VaroTools::Ads();
        Effects e;
        e.banner = ads->backFillBanner || ads->networkBanner;
        e.interstitialArmed = ads->shouldShowFullAd;
        e.fallbackShown = ads->interstitialCanvas->gameObject().activeSelf();
        e.currencyDisplayed = ads->currencyNameDisplayed;
        e.rewardText = test->rewardText->text;
        e.loginRequests = ringline::VaroTools::Social()->loginRequests();
        for (const auto& r : engine::UrlOpener::Requests()) e.urls.push_back(r.url);
        e.nextScene = ringline::VaroLoadingScene::nextSceneName;
        return e;
    }
    // Back to a known state between presses.
    void Settle() {
        VaroAds* ads = ringline::VaroTools::Ads();
        ads->CloseFallbackScreen();
        ads->ShowBanner();
        ads->shouldShowFullAd = false;
        ads->currencyNameDisplayed = VaroInAppsCurrencyName::EMPTY;
        test->rewardText->text = "Completed";
        engine::UrlOpener::ClearRequests();
        ringline::VaroLoadingScene::nextSceneName.clear();
    }

    ringline::VaroToolsTest* test = nullptr;
};

// Each button calls the handler it is named for: its own effect and nothing else's.
TEST_F(VaroToolsTestSceneButtonsTest, EachButtonDoesWhatItsNameSays) {
    engine::UrlOpener::SetMode(engine::UrlOpener::Mode::RecordOnly);
    test = OpenTestScene();
    ASSERT_NE(test, nullptr);
    VaroAds* ads = ringline::VaroTools::Ads();
    struct Row {
        const char* button;
        std::function<void()> setUp;
        std::function<void(Effects&)> effect;
    };
    const auto nothing = [](Effects&) {};
    const Row rows[] = {
        {"ShowBannerButton", [&] { ads->HideBanner(); }, [](Effects& e) { e.banner = true; }},
        {"HideAdsButton", {}, [](Effects& e) { e.banner = false; }},
        // The first interstitial request is skipped by pacing; it arms the next one.
        {"InterstitialButton", {}, [](Effects& e) { e.interstitialArmed = true; }},
        // Nothing is ready yet: the fallback screen stands in for the video, the banner makes way.
        {"RewardedButton",
         {},
         [](Effects& e) {
             e.rewardText = "";
             e.banner = false;
             e.fallbackShown = true;
             e.currencyDisplayed = VaroInAppsCurrencyName::FUEL;
         }},
        {"DashboardButton", {}, nothing},
        {"LeaderboardButton", {}, [](Effects& e) { ++e.loginRequests; }},
        {"RateAppButton",
         {},
         [](Effects& e) {
             e.urls = {std::string(ringline::VaroBuildConfig::GPLAY_DETAILS_LINK) +
                       std::string(ringline::VaroBuildConfig::FULL_BUNDLE_ID)};
         }},
        {"FeedbackButton",
         {},
         [](Effects& e) {
             e.urls = {"mailto:"};  // completed below: only the kind of link is compared
         }},
        {"ReloadSceneButton", {}, [](Effects& e) { e.nextScene = ringline::VaroToolsTest::SCENE_NAME; }},
        {"RecordButton", {}, nothing},
        {"NotificationButton", {}, nothing},
        {"MoreGamesButton", {}, nothing},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        Settle();
        if (row.setUp) row.setUp();
        Effects expected = Read();
        row.effect(expected);
        engine::GameObject* object = engine::GameObject::Find(row.button);
        ASSERT_NE(object, nullptr);
        object->GetComponent<engine::Button>()->Press();
        Effects got = Read();
        if (std::string(row.button) == "FeedbackButton" && got.urls.size() == 1 &&
            got.urls[0].starts_with("mailto:" + std::string(ringline::VaroBuildConfig::FEEDBACK_MAIL) + "?"))
            got.urls = {"mailto:"};
        EXPECT_EQ(got, expected);
    }
}

}  // namespace
}  // namespace content::test
