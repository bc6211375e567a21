/*
 * Plays the advert that refills an empty fuel tank, from the refused departure to the menu
 * afterwards. EmptyTank brings up the fuel panel, each test presses the watch button, CloseAdverts
 * plays on and closes what appears, and ExpectAWorkingMenu checks the state left behind. A video
 * watched to its end adds one unit. The parameterised suite first puts an error into the advert
 * client's config and expects the tank to stay empty.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>

#include "GameRig.h"
#include "engine/platform/services/VideoAdClient.h"
#include "engine/ui/Text.h"

namespace ringline::e2e {
namespace {

using namespace engine;

// An empty tank on a desktop: departure opens the fuel panel, and whatever the video network answers the
// player ends back on a menu that works.
class FuelAdvertTest : public GameRig {
  protected:
    // Any value of the variable turns drawing on, even an empty one, while Shot also needs it to
    // be non-empty before it saves a picture.
    bool Drawn() const override { return std::getenv("RINGLINE_E2E_SHOTS") != nullptr; }
    // Returns void because gtest's ASSERT macros need that; a failed one leaves only this helper.
    void EmptyTank() {
        Open(content::RailwayScene::NAME);
        VaroTools::FuelLedger()->SetCurrencyAmount(VaroInAppsCurrencyName::FUEL, 0);
        // 600 frames of 0.02 s are 12 s of game time.
        Step(600);  // the network has started and its placements are ready
        ASSERT_TRUE(Click("ButtonDepartNow"));
        ASSERT_TRUE(Menu()->FuelOffer->activeSelf());
    }
    // CentreOf gives nothing for an object that is missing or inactive, so either way of hiding an
    // advert passes. The time scale must be back at 1, or the menu would be left slowed or frozen.
    void ExpectAWorkingMenu() {
        EXPECT_FALSE(CentreOf("NetworkAdvert"));
        EXPECT_FALSE(CentreOf("InterstitialCanvas/Panel"));
        EXPECT_FALSE(Menu()->FuelOffer->activeSelf());
        EXPECT_EQ(Time::timeScale, 1);
        EXPECT_TRUE(CentreOf("ButtonDepartNow"));
    }
};

TEST_F(FuelAdvertTest, AWatchedVideoFillsOneUnitAndTheRunCanStart) {
    EmptyTank();
    ASSERT_TRUE(Click("ButtonWatchVideo"));
    Step(30);
    Shot("f-advert");
    EXPECT_TRUE(VideoAdClient::Current().advertShowing());
    // CloseAdverts does not stop early: it makes about 35 / 0.02 = 1750 passes of at least one
    // frame each.
    CloseAdverts(35);
    EXPECT_FLOAT_EQ(Fuel(), 1);
    ExpectAWorkingMenu();
    ASSERT_TRUE(Click("ButtonDepartNow"));
    EXPECT_EQ(MainMenuController::gameStatus, GameStatus::game_play);
}

TEST_F(FuelAdvertTest, AClosePressedTooEarlyKeepsTheVideoAndGrantsNothingYet) {
    EmptyTank();
    ASSERT_TRUE(Click("ButtonWatchVideo"));
    Step(100);
    const auto closeLabel = [] {
        return GameObject::Find("NetworkAdvert")->transform().Find("CloseButton/Label")->gameObject().GetComponent<Text>()->text;
    };
    // The seconds are rounded up, so 27.4 s left reads "28".
    EXPECT_EQ(closeLabel(), std::to_string(static_cast<int>(std::ceil(VideoAdClient::Current().advertSecondsLeft()))))
        << "the close control counts down instead of offering an X that does nothing";
    // Click returns true once the button is on the screen, whatever the press achieves; the next
    // check shows that the video went on.
    EXPECT_TRUE(Click("NetworkAdvert/CloseButton"));
    EXPECT_TRUE(VideoAdClient::Current().advertShowing()) << "the rewarded video cannot be skipped";
    EXPECT_FLOAT_EQ(Fuel(), 0);
    ASSERT_TRUE(StepUntil([] { return VideoAdClient::Current().advertCloseAvailable(); }, 2000));
    // One more frame lets the label follow the change in the client.
    Step();
    EXPECT_EQ(closeLabel(), "X");
    CloseAdverts(35);
    EXPECT_FLOAT_EQ(Fuel(), 1);
    ExpectAWorkingMenu();
}

struct Failure {
    const char* name;
    void (*set)(VideoAdConfig&);
    // gtest finds this by argument-dependent lookup and prints the case by its name.
    friend void PrintTo(const Failure& f, std::ostream* os) { *os << f.name; }
};

class FuelAdvertFailureTest : public FuelAdvertTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(FuelAdvertFailureTest, AFailedVideoGrantsNothingAndLeavesAWorkingMenu) {
    // Set before EmptyTank opens the scene, so that an initialization error is already in place
    // when the network starts.
    GetParam().set(VideoAdClient::Current().config());
    EmptyTank();
    ASSERT_TRUE(Click("ButtonWatchVideo"));
    Step(60);
    Shot(std::string("f-fail-") + GetParam().name);
    CloseAdverts(40);
    EXPECT_FLOAT_EQ(Fuel(), 0);
    ExpectAWorkingMenu();
    ASSERT_TRUE(Click("ButtonDepartNow"));
    EXPECT_TRUE(Menu()->FuelOffer->activeSelf()) << "still empty: the panel again";
}

INSTANTIATE_TEST_SUITE_P(
    Network, FuelAdvertFailureTest,
    ::testing::Values(Failure{"ShowFails", [](VideoAdConfig& c) { c.showError = "Show failed: internal error"; }},
                      Failure{"PlaybackFails", [](VideoAdConfig& c) { c.playbackError = "Playback failed: decoder"; }},
                      Failure{"NetworkDoesNotStart",
                              [](VideoAdConfig& c) { c.initializeError = "Initialization failed: no network"; }},
                      Failure{"NoFill",
                              [](VideoAdConfig& c) {
                                  // Taken by reference, so the change reaches the config itself
                                  // and no placement has a video to offer.
                                  for (auto& p : c.placements) p.fill = false;
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ringline::e2e
