#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "services/ads/VaroButtonCloseInvoke.h"
#include "services/ads/VaroMediation.h"
#include "tests/services/ads/AdsFacadeRig.h"

namespace ringline::test {
namespace {

constexpr auto FUEL = VaroInAppsCurrencyName::FUEL;

class VaroMediationTest : public AdsFacadeRig {
  protected:
    VaroMediationTest() {
        VaroMediation::onRewardedFinish.Add([this] { ++finished; });
        ads->AwakeCustom();
    }
    // The game scene's instance, which forwards the façade's completions.
    VaroMediation& PlaceInstance() {
        auto* m = engine::GameObject::Create("VaroMediation")->AddComponent<VaroMediation>();
        world.Step(0.02f);
        return *m;
    }
    int finished = 0;
};

TEST_F(VaroMediationTest, RewardCountDropsTheFraction) {
    for (auto [amount, count] : {std::pair{7.9f, 7}, {0.5f, 0}, {10.0f, 10}}) {
        ledger->SetCurrencyAmount(FUEL, amount);
        EXPECT_EQ(VaroMediation::GetRewardCount(), count) << amount;
    }
    ledger->SetCurrencyAmount(FUEL, 2);
    VaroMediation::AddRewardCount(3);
    EXPECT_EQ(VaroMediation::GetRewardCount(), 5);
}

TEST_F(VaroMediationTest, FinishIsRaisedForSubscribersOnlyAndReadinessAlwaysAnswersTrue) {
    VaroMediation::onRewardedFinish.Clear();
    VaroMediation::RewardedFinished(true);
    VaroMediation::InterstitialFinished();
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_TRUE(VaroMediation::isReadyInterstitial());
    EXPECT_TRUE(VaroMediation::isReadyRewarded());
    EXPECT_TRUE(VaroMediation::isReadyBanner());
}

TEST_F(VaroMediationTest, PauseAndResumeLeaveTheTimeScaleAtOneAndBringTheBannerBack) {
    engine::Time::timeScale = 0.5f;
    VaroMediation::PauseGame();
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    EXPECT_TRUE(engine::AudioSystem::IsPaused());
    EXPECT_FALSE(ads->backFillBanner || ads->networkBanner);
    EXPECT_FALSE(ads->bannerCanvas->activeSelf());

    VaroMediation::ResumeGame();
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(engine::AudioSystem::IsPaused());
    EXPECT_TRUE(ads->bannerCanvas->activeSelf());
}

TEST_F(VaroMediationTest, ACompletedInterstitialIsReportedButGrantsNothing) {
    PlaceInstance();
    ledger->SetCurrencyAmount(FUEL, 4);
    VaroMediation::ShowInterstitial();  // skipped by pacing
    EXPECT_FALSE(ads->interstitialCanvas->gameObject().activeSelf());
    VaroMediation::ShowInterstitial();  // nothing ready: the fallback screen
    EXPECT_TRUE(ads->interstitialCanvas->gameObject().activeSelf());
    ads->InterstitialListener("hide", "Mediation_OnInterstitialCompleted");
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(ledger->GetCurrencyAmount(FUEL), 4.0f);
}

TEST_F(VaroMediationTest, ADestroyedInstanceStopsForwarding) {
    VaroMediation& instance = PlaceInstance();
    engine::Object::DestroyImmediate(&instance.gameObject());
    ads->FullAdCompleted();
    EXPECT_EQ(finished, 0);
}

TEST_F(VaroMediationTest, HoldingEscapeClicksTheButtonOncePerFrame) {
    engine::GameObject* object = engine::GameObject::Create("Close");
    object->AddComponent<engine::RectTransform>();
    auto* button = object->AddComponent<engine::Button>();
    object->AddComponent<VaroButtonCloseInvoke>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    engine::Input::InjectKey(engine::Key::Escape, true);
    world.RunFrames(3, 0.02f);
    engine::Input::InjectKey(engine::Key::Escape, false);
    world.RunFrames(3, 0.02f);
    EXPECT_EQ(clicks, 3);
}

// A rewarded video watched to the end, from the game's hook through the network client's advert
// and its close button, adds exactly one fuel to the preference file.
TEST_F(VaroMediationTest, ARewardedVideoWatchedToTheEndAddsOneFuelToThePreferenceFile) {
    PlaceInstance();
    ledger->AwakeCustom();  // first launch: 10
    ASSERT_TRUE(ledger->ExpendCurrencyAmount(FUEL, 3));
    Advance(5.0 + 0.5 + 1.1);  // the network starts and its video becomes ready

    VaroMediation::ShowRewarded();
    Advance(0.3);
    ASSERT_TRUE(client.advertShowing());
    engine::GameObject* advert = engine::GameObject::Find("VaroTools/VideoNetCanvas/NetworkAdvert");
    ASSERT_NE(advert, nullptr);
    auto* close = advert->transform().Find("CloseButton")->gameObject().GetComponent<engine::Button>();
    EXPECT_FALSE(close->interactable()) << "not before the countdown ends";
    close->onClick.Invoke();
    Advance(0.1);
    ASSERT_TRUE(client.advertShowing());
    EXPECT_EQ(finished, 0);

    Advance(5.0);
    EXPECT_TRUE(close->interactable());
    close->Press();
    Advance(0.1);
    EXPECT_FALSE(client.advertShowing());
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Info,
                     "[VaroAdNework_VideoNet] OnVideoNetDidFinish: rewardedVideo | ShowResult: Finished"));

    engine::Prefs::Open(PrefsFile());
    EXPECT_EQ(engine::Prefs::GetFloat("INAPP_PURCHASED_FUEL"), 8.0f);
}

TEST_F(VaroMediationTest, ASkippedOrFailedVideoGrantsNothing) {
    PlaceInstance();
    ledger->SetCurrencyAmount(FUEL, 5);
    client.config().playbackError = "decoder lost";
    client.config().playbackErrorAfter = 1.0;
    Advance(5.0 + 0.5 + 1.1);
    VaroMediation::ShowRewarded();
    Advance(2.0);
    EXPECT_FALSE(client.advertShowing());
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "[VaroAdNework_VideoNet] OnVideoNetDidError: decoder lost"));
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(ledger->GetCurrencyAmount(FUEL), 5.0f);
}

}  // namespace
}  // namespace ringline::test
