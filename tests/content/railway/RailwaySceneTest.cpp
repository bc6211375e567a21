/*
 * Runs the complete game scene without a display and plays it through the menu controller:
 * selecting routes, departing, pausing, refuelling, derailing and changing settings. SetUp loads
 * the scene on an empty preference file and finds the menu. The tests then call its button
 * handlers, step frames and read the outcome from the scene, the preferences, the fuel ledger and
 * static game state. TearDown resets the statics it knows the tests change, because they outlive
 * the world.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/railway/RailwayScene.h"
#include "content/services/ServiceContent.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/services/VideoAdClient.h"
#include "engine/prefs/Prefs.h"
#include "engine/scenes/SceneManager.h"
#include "engine/scenes/SceneSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/cameras/CameraMenuController.h"
#include "game/locomotive/TrainEngine.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/GameSettings.h"
#include "game/menus/PausePanelController.h"
#include "game/menus/SettingsPanelController.h"
#include "engine/platform/QualitySettings.h"
#include "engine/ui/Slider.h"
#include "game/session/DerailDetection.h"
#include "game/session/StopStationSignController.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/RigidBody.h"
#include "game/session/TrainConfig.h"
#include "game/session/VaroBilling.h"
#include "services/core/VaroTools.h"
#include "tests/support/TempFolder.h"

namespace ringline::test {
namespace {

using namespace engine;

// Fifty frames make one simulated second, which is how the frame counts below translate into time:
// 240 frames are 4.8 s.
constexpr float STEP = 0.02f;

// The real game scene, headless, on a fresh preference file: a first start.
class RailwaySceneTest : public ::testing::Test {
  protected:
    // The order matters. Preferences must be open before the scene starts, so that it sees a first
    // start, and the scene must be registered before it can be loaded by name. EndFrame comes
    // between the load request and the first frames, and the menu is looked up only after five of
    // them.
    void SetUp() override {
        Prefs::Open(temp.Path() / "prefs.dat");
        world.Get<AudioSystem>().Open(AudioBackendKind::Null);
        content::RegisterServiceContent();
        content::RailwayScene::Register();
        SceneManager::LoadScene(content::RailwayScene::NAME);
        world.Get<SceneSystem>().EndFrame();
        Step(5);
        menu = GameObject::Find("MainMenuController")->GetComponent<MainMenuController>();
    }
    // A test that fails while paused would otherwise leave the time scale at 0 for the next one.
    // Preferences are closed here, before the fixture's members, including the folder that holds
    // the file, are destroyed.
    void TearDown() override {
        MainMenuController::gameStatus = GameStatus::main_menu;
        Time::timeScale = 1;
        Prefs::Close();
    }
    void Step(int frames = 1) { world.RunFrames(frames, STEP); }
    static float Fuel() { return VaroTools::FuelLedger()->GetCurrencyAmount(VaroInAppsCurrencyName::FUEL); }
    // Joins the names of all active children, so a comparison with a single name also proves that
    // exactly one image is shown. Two active images would give something like "Fuel_09Fuel_10",
    // none an empty string.
    static std::string ShownFuelImage() {
        std::string shown;
        for (Transform* c : GameObject::Find(MainMenuController::FUEL_GAUGE)->transform().Children())
            if (c->gameObject().activeSelf()) shown += c->gameObject().name;
        return shown;
    }
    bool Locked() const { return menu->lockers.front()->activeSelf(); }

    // Declared before the world and so destroyed after it: the folder is still there while the
    // world shuts down.
    engine::test::TempFolder temp{"ringline-railway"};
    World world;
    MainMenuController* menu = nullptr;
};

TEST_F(RailwaySceneTest, FirstStartSelectsAndCentresLS08OnItsFirstRouteWithAFullTank) {
    ASSERT_TRUE(menu->activeTrain);
    EXPECT_EQ(menu->activeTrain->name(), "LS08");
    // The list gets 1.2 s before the position of the selected entry is measured.
    Step(60);
    GameObject* entry = GameObject::Find("LS08");
    EXPECT_TRUE(entry->transform().Find("Selected")->gameObject().activeSelf());
    // The mean x of the four corners is the middle of the rectangle wherever its pivot lies, so
    // the entry and the area around the list can be compared directly.
    const auto centreX = [](const GameObject& go) {
        Vec3 c[4];
        go.GetComponent<RectTransform>()->GetWorldCorners(c);
        return 0.25f * (c[0].x + c[1].x + c[2].x + c[3].x);
    };
    EXPECT_NEAR(centreX(*entry), centreX(menu->ContentsView->transform().parent()->gameObject()), 1.0f);
    EXPECT_EQ(menu->travelPlanner->text, "Travel Planner - Route #1 of 10");
    EXPECT_FALSE(Locked());
    EXPECT_EQ(ShownFuelImage(), "Fuel_10");
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Convoy").size(), 1u);
}

TEST_F(RailwaySceneTest, DepartingSpendsFuelAndHandsOverAndQuittingFromThePauseKeepsProgress) {
    menu->OnDepartNowButtonClick();
    // A full tank holds 10 units and a departure costs one.
    EXPECT_FLOAT_EQ(Fuel(), 9);
    EXPECT_EQ(MainMenuController::gameStatus, GameStatus::game_play);
    EXPECT_FALSE(menu->MenuUI->activeSelf());
    EXPECT_TRUE(menu->StopPoints->activeSelf());
    EXPECT_TRUE(TrainEngine::gameHUD->activeSelf());
    EXPECT_FALSE(CameraMenuController::instance->enabled());
    EXPECT_EQ(TrainEngine::instance->cameraIndex, 0);
    Step(3);
    // The HUD is static state that follows the current consist. After the return to the menu it
    // belongs to the new consist, so this pointer must not be used beyond the quit.
    auto* pause = TrainEngine::gameHUD->GetComponent<PausePanelController>();
    ASSERT_TRUE(pause) << "every HUD gets the pause panel";
    pause->PauseGame();
    EXPECT_EQ(Time::timeScale, 0);
    // Frames still run while the time scale is 0, and quitting has to work from that state and set
    // the scale back to 1.
    Step(2);
    pause->QuitToMainMenu();
    Step(2);
    EXPECT_EQ(MainMenuController::gameStatus, GameStatus::main_menu);
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_TRUE(menu->MenuUI->activeSelf());
    EXPECT_TRUE(CameraMenuController::instance->enabled());
    // Quitting is not completing: no entry is written for the mission and the current mission
    // number stays 0, which the planner shows as Route #1.
    EXPECT_FALSE(Prefs::HasKey("MISSION_LS08_1"));
    EXPECT_EQ(Prefs::GetInt("MISSION_LS08_actual_mission_number"), 0);
    EXPECT_EQ(menu->travelPlanner->text, "Travel Planner - Route #1 of 10");
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Convoy").size(), 1u);
    EXPECT_FALSE(TrainEngine::gameHUD->activeSelf()) << "the new consist's HUD starts hidden";
    // The old consist is gone, so a stop sign that kept its reference or a pending call would act
    // on a locomotive that no longer exists.
    for (auto* stop : GameObject::FindObjectsOfType<StopStationSignController>(true)) {
        EXPECT_FALSE(stop->IsInvoking()) << stop->name();
        EXPECT_FALSE(stop->locomotive) << stop->name();
    }
}

TEST_F(RailwaySceneTest, MissionStepsStopAtBothEndsAndALockedMissionRefusesDeparture) {
    // At the first route a step to the left must do nothing, neither wrap round to the last nor go
    // below 1.
    menu->OnLeftButtonClick();
    EXPECT_EQ(menu->travelPlanner->text, "Travel Planner - Route #1 of 10");
    menu->OnRightButtonClick();
    EXPECT_EQ(menu->travelPlanner->text, "Travel Planner - Route #2 of 10");
    EXPECT_TRUE(Locked());
    menu->OnDepartNowButtonClick();
    EXPECT_EQ(MainMenuController::gameStatus, GameStatus::main_menu);
    // The refused departure must not cost fuel, so the tank still shows 10.
    EXPECT_FLOAT_EQ(Fuel(), 10);
    // From route 2, twelve steps would lead to 14; the planner has to stop at 10.
    for (int i = 0; i < 12; ++i) menu->OnRightButtonClick();
    EXPECT_EQ(menu->travelPlanner->text, "Travel Planner - Route #10 of 10");
}

TEST_F(RailwaySceneTest, AnEmptyTankOpensTheFuelPanelAndAWatchedVideoAddsOneUnit) {
    VaroTools::FuelLedger()->SetCurrencyAmount(VaroInAppsCurrencyName::FUEL, 0);
    // The ledger was written directly, so the gauge is refreshed by hand before its image is read.
    MainMenuController::UpdateFuel();
    EXPECT_EQ(ShownFuelImage(), "Fuel_00");
    menu->OnDepartNowButtonClick();
    EXPECT_TRUE(menu->FuelOffer->activeSelf());
    EXPECT_EQ(MainMenuController::gameStatus, GameStatus::main_menu);
    Step(500);  // the video network starts and has its placements ready
    menu->WatchVideo();
    EXPECT_FALSE(menu->FuelOffer->activeSelf());
    auto& client = VideoAdClient::Current();
    // Waits until the video may be closed, but for at most 3000 frames, or 60 simulated seconds,
    // so a video that never gets there fails the test instead of hanging it.
    for (int i = 0; i < 3000 && !client.advertCloseAvailable(); ++i) Step();
    ASSERT_TRUE(client.advertCloseAvailable());
    ASSERT_TRUE(client.Close());
    // The unit is looked for only after the video is closed and two more frames have run.
    Step(2);
    EXPECT_FLOAT_EQ(Fuel(), 1);
    EXPECT_EQ(ShownFuelImage(), "Fuel_01");
}

// Far too fast into the first curve: the rails let go, a body hits the ground, the consist breaks,
// and five seconds later the menu is back with the same mission current and nothing unlocked.
TEST_F(RailwaySceneTest, AnOverspeedRunDerailsAndReturnsToTheMenuWithoutProgress) {
    menu->OnDepartNowButtonClick();
    Step(2);
    TrainEngine::instance->safeBrakeIsOn = false;
    GameObject* convoy = GameObject::FindWithTag("Convoy");
    // Counted before the run, because the damage is judged by how many joints are missing
    // afterwards.
    const int couplings = static_cast<int>(convoy->GetComponentsInChildren<CharacterJoint>().size());
    // Every vehicle with a body gets the same speed along its own forward axis, 70 m/s or 252
    // km/h, so the couplings are not torn by a difference in speed at the start.
    for (Transform* v : convoy->transform().Children())
        if (auto* body = v->gameObject().GetComponent<RigidBody>()) body->SetVelocity(v->forward() * 70.0f);
    int frames = 0;
    // Only bodies that have dropped below 60 m/s are pushed again; the others are left to the
    // physics. The loop ends at the derailment or after 3000 frames, a simulated minute.
    while (!DerailDetection::derailed && frames < 3000) {
        for (Transform* v : convoy->transform().Children())
            if (auto* body = v->gameObject().GetComponent<RigidBody>(); body && glm::length(body->velocity()) < 60)
                body->SetVelocity(v->forward() * 70.0f);
        Step();
        ++frames;
    }
    ASSERT_TRUE(DerailDetection::derailed);
    EXPECT_FALSE(TrainEngine::gameHUD->activeSelf());
    EXPECT_TRUE(GameObject::Find("PanelMissionFailed"));
    const int left = static_cast<int>(convoy->GetComponentsInChildren<CharacterJoint>().size());
    // The consist must break, but not fall apart: at least one joint and at most two may be lost.
    EXPECT_LT(left, couplings);
    EXPECT_GE(left, couplings - 2);
    // 240 frames are 4.8 s, just short of the five seconds, and the 20 after them bring the total
    // to 5.2 s. The two checks thus enclose the moment of return.
    Step(240);
    EXPECT_EQ(MainMenuController::gameStatus, GameStatus::game_play) << "the wreck is shown for 5 s";
    Step(20);
    EXPECT_EQ(MainMenuController::gameStatus, GameStatus::main_menu);
    EXPECT_FALSE(DerailDetection::derailed);
    EXPECT_FALSE(GameObject::Find("PanelMissionFailed"));
    EXPECT_FALSE(Prefs::HasKey("MISSION_LS08_1"));
    EXPECT_EQ(Prefs::GetInt("MISSION_LS08_actual_mission_number"), 0);
    // The departure's unit stays spent; a derailment does not refund it.
    EXPECT_FLOAT_EQ(Fuel(), 9);
    EXPECT_TRUE(menu->IsInvoking("ShowInterstitial")) << "an interstitial follows the return";
}

TEST_F(RailwaySceneTest, SettingsAreKeptInThePreferenceStoreAndReachTheTrainAndTheMixer) {
    auto* settings = GameObject::Find("Settings")->GetComponent<SettingsPanelController>();
    settings->Open();
    EXPECT_TRUE(settings->panel->activeSelf());
    // A first start shows km/h, so one toggle must lead to mph in the store, on the running train
    // and on the label.
    settings->ToggleSpeedUnit();
    EXPECT_EQ(Prefs::GetInt(GameSettings::KEY_SPEED_MPH), 1);
    EXPECT_FALSE(TrainEngine::instance->showKMH);
    EXPECT_EQ(settings->speedUnit->text, "SPEED: MPH");
    // Moving the slider is all the test does: the stored value and the mixer must both follow from
    // the change itself, without a separate save.
    settings->masterVolume->SetValue(0.25f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(GameSettings::KEY_VOLUME_MASTER), 0.25f);
    EXPECT_FLOAT_EQ(world.Get<AudioSystem>().masterVolume(), 0.25f);
    settings->qualityLevel->SetValue(1);
    EXPECT_EQ(Prefs::GetInt(GameSettings::KEY_QUALITY), 1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    settings->Close();
    // A new consist (the next mission shown) takes the unit too.
    menu->OnRightButtonClick();
    // The instance is read again after these frames, since it now refers to the new consist's
    // engine, which never saw the toggle and can only have the unit from the kept setting.
    Step(3);
    EXPECT_FALSE(TrainEngine::instance->showKMH);
}

}  // namespace
}  // namespace ringline::test
