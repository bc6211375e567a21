/*
 * Rebuilds the railway scene within one process and checks that nothing of the old one spoils the
 * next run. Open builds the first scene directly, while VaroTools::LoadScene goes through
 * LoadingScene, so the tests wait for both scene names in turn. The scene is left from the menu,
 * from a paused run and after a derailment, and once more with frames drawn. Much of what is
 * checked is static state, such as the game status, time scale and HUD pointer, which outlives a
 * scene.
 */
#include <gtest/gtest.h>

#include "GameRig.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "game/menus/PausePanelController.h"
#include "game/session/DerailDetection.h"

namespace ringline::e2e {
namespace {

using namespace engine;

// The game scene built again in the same process: through the loading screen, as the service layer's
// scene change does, from the menu and from the middle of a run.
class SceneRebuildTest : public GameRig {
  protected:
    // Far too fast into the first curve, until the consist derails.
    bool Overspeed() {
        Step(2);
        TrainEngine::instance->safeBrakeIsOn = false;
        GameObject* convoy = GameObject::FindWithTag("Convoy");
        // The predicate also acts: before each frame it looks for a derailment, then pushes the
        // vehicles. One at 59 is set to 70 along its own forward direction, one at 65 is left
        // alone. Since each vehicle uses its own heading, the push follows the consist round the
        // track.
        return StepUntil(
            [&] {
                if (DerailDetection::derailed) return true;
                for (Transform* v : convoy->transform().Children())
                    if (auto* body = v->gameObject().GetComponent<RigidBody>(); body && glm::length(body->velocity()) < 60)
                        body->SetVelocity(v->forward() * 70.0f);
                return false;
            },
            3000);
    }
};

TEST_F(SceneRebuildTest, TheGameSceneBuiltTwiceIsPlayableAgain) {
    Open(content::RailwayScene::NAME);
    ASSERT_TRUE(Menu());
    VaroTools::LoadScene(content::RailwayScene::NAME);
    // StepUntilScene runs five more frames after the name appears and then checks it again, so the
    // loading scene must outlast them.
    ASSERT_TRUE(StepUntilScene("LoadingScene"));
    ASSERT_TRUE(StepUntilScene(content::RailwayScene::NAME));
    Step(30);
    // Looked up after the rebuild, so that the pointer belongs to the new scene.
    MainMenuController* menu = Menu();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(menu->activeTrain);
    EXPECT_EQ(menu->activeTrain->name(), "LS08");
    // A second convoy would mean that the first scene's train had survived.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Convoy").size(), 1u);
    menu->OnDepartNowButtonClick();
    EXPECT_EQ(MainMenuController::gameStatus, GameStatus::game_play);
    ASSERT_TRUE(TrainEngine::instance);
    Step(100);
    EXPECT_FLOAT_EQ(Fuel(), 9);
}

TEST_F(SceneRebuildTest, LeavingInTheMiddleOfAPausedRunComesBackToAFreshMenu) {
    Open(content::RailwayScene::NAME);
    Menu()->OnDepartNowButtonClick();
    Step(3);
    auto* pause = TrainEngine::gameHUD->GetComponent<PausePanelController>();
    ASSERT_TRUE(pause);
    // Paused on purpose: time scale and audio pause are shared by the whole process, and the load
    // has to reset both.
    pause->PauseGame();
    VaroTools::LoadScene(content::RailwayScene::NAME);
    ASSERT_TRUE(StepUntilScene("LoadingScene"));
    EXPECT_EQ(Time::timeScale, 1) << "the loading screen runs";
    EXPECT_FALSE(AudioSystem::IsPaused());
    ASSERT_TRUE(StepUntilScene(content::RailwayScene::NAME));
    Step(30);
    EXPECT_EQ(MainMenuController::gameStatus, GameStatus::main_menu);
    EXPECT_EQ(Time::timeScale, 1);
    ASSERT_TRUE(Menu());
    EXPECT_TRUE(Menu()->MenuUI->activeSelf());
    EXPECT_FALSE(TrainEngine::gameHUD->activeSelf());
    EXPECT_FALSE(GameObject::Find("PanelMissionFailed"));
}

// Left while the wreck circles: the next run in the new scene can derail, and ends as a derailment does.
TEST_F(SceneRebuildTest, ARunAfterLeavingAWreckDerailsAndReturnsAgain) {
    Open(content::RailwayScene::NAME);
    Menu()->OnDepartNowButtonClick();
    ASSERT_TRUE(Overspeed());
    VaroTools::LoadScene(content::RailwayScene::NAME);
    ASSERT_TRUE(StepUntilScene("LoadingScene"));
    ASSERT_TRUE(StepUntilScene(content::RailwayScene::NAME));
    Step(30);
    Menu()->OnDepartNowButtonClick();
    // Overspeed returns true as soon as the static derailed flag is set; the panel and the return
    // to the menu show how the run ended.
    ASSERT_TRUE(Overspeed());
    EXPECT_TRUE(GameObject::Find("PanelMissionFailed"));
    EXPECT_TRUE(StepUntil([] { return MainMenuController::gameStatus == GameStatus::main_menu; }, 400));
    EXPECT_TRUE(Menu()->MenuUI->activeSelf());
}

// Always draws, so SetUp skips this test where offscreen rendering cannot start.
class DrawnSceneRebuildTest : public GameRig {
    bool Drawn() const override { return true; }
};

TEST_F(DrawnSceneRebuildTest, FromTheStartSceneTheGameSceneIsDrawnTwice) {
    // The start scene moves on to the game scene without a click.
    Open("StartScene");
    ASSERT_TRUE(StepUntilScene(content::RailwayScene::NAME));
    Step(10);
    Shot("rebuild-first");
    VaroTools::LoadScene(content::RailwayScene::NAME);
    ASSERT_TRUE(StepUntilScene("LoadingScene"));
    ASSERT_TRUE(StepUntilScene(content::RailwayScene::NAME));
    Step(10);
    Shot("rebuild-second");
    ASSERT_TRUE(Menu());
    Menu()->OnDepartNowButtonClick();
    Step(20);
    Shot("rebuild-driving");
    EXPECT_EQ(MainMenuController::gameStatus, GameStatus::game_play);
}

}  // namespace
}  // namespace ringline::e2e
