#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GameRig.h"
#include "engine/platform/services/VideoAdClient.h"
#include "engine/ui/Text.h"

namespace ringline::e2e {
namespace {

using namespace engine;

// Runs left through the pause panel: every other return to the menu brings the network's unskippable
// interstitial, whose close control counts down and then closes it, and which grants no fuel.
class ReturnInterstitialTest : public GameRig {
  protected:
    static std::string CloseLabel() {
        return GameObject::Find("NetworkAdvert")->transform().Find("CloseButton/Label")->gameObject().GetComponent<Text>()->text;
    }
    // Departs, pauses and quits the run; true when an advert comes up on the way back to the menu.
    bool RunAndReturn() {
        EXPECT_TRUE(Click("ButtonDepartNow"));
        Step(30);
        EXPECT_TRUE(Click("ButtonPause"));
        EXPECT_TRUE(Click("ButtonQuit"));
        return StepUntil([] { return VideoAdClient::Current().advertShowing(); },
                         static_cast<int>((MainMenuController::INTERSTITIAL_DELAY + 2) / STEP));
    }
};

TEST_F(ReturnInterstitialTest, TheInterstitialCountsDownThenItsXClosesItAndTheMenuWorks) {
    Open(content::RailwayScene::NAME);
    Step(600);  // the network has started and its placements are ready
    const bool first = RunAndReturn();
    const bool second = first ? false : RunAndReturn();
    ASSERT_TRUE(first || second) << "one of two returns shows the interstitial";
    const float fuel = Fuel();
    Step(60);
    Shot("return-interstitial");
    const int left = static_cast<int>(std::ceil(VideoAdClient::Current().advertSecondsLeft()));
    EXPECT_EQ(CloseLabel(), std::to_string(left)) << "a countdown, not an X that does nothing";
    EXPECT_TRUE(Click("NetworkAdvert/CloseButton"));
    EXPECT_TRUE(VideoAdClient::Current().advertShowing()) << "it cannot be skipped";
    ASSERT_TRUE(StepUntil([] { return VideoAdClient::Current().advertCloseAvailable(); }, static_cast<int>(35 / STEP)));
    Step();
    EXPECT_EQ(CloseLabel(), "X");
    EXPECT_TRUE(Click("NetworkAdvert/CloseButton"));
    Step(5);
    EXPECT_FALSE(VideoAdClient::Current().advertShowing());
    CloseAdverts(2);
    EXPECT_FLOAT_EQ(Fuel(), fuel) << "an interstitial grants no fuel";
    EXPECT_EQ(MainMenuController::gameStatus, GameStatus::main_menu);
    ASSERT_TRUE(Click("ButtonDepartNow"));
    EXPECT_EQ(MainMenuController::gameStatus, GameStatus::game_play);
}

}  // namespace
}  // namespace ringline::e2e
