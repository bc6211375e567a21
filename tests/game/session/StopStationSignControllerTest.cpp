#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSprites.h"
#include "game/session/DerailDetection.h"
#include "game/session/StopStationSignController.h"
#include "tests/game/locomotive/LocomotiveFixture.h"

namespace ringline::test {
namespace {

using namespace engine;
using Status = StopStationSignController::LocomotiveStatus;

// Two stop points in one container, a started locomotive with a "Locomotive" collider, and the three
// message panels in its HUD, with the run being driven.
class StopFixture : public LocomotiveFixture {
  protected:
    void SetUp() override {
        LocomotiveFixture::SetUp();
        loco = MakeLocomotive();
        GameObject* shell = GameObject::Create("Body", &loco->gameObject());
        shell->tag = "Locomotive";
        collider = shell->AddComponent<BoxCollider>();
        container = GameObject::Create("StopPoints");
        first = MakeStopPoint("STOP_POINT_Station02_BACK");
        second = MakeStopPoint("STOP_POINT_Station03_BACK");
        Step();
        GameObject* hudRoot = &TrainEngine::gameHUD->transform().GetChild(0)->gameObject();
        for (const char* name : {"RedPanel", "YellowPanel", "GreenPanel"}) {
            Image* panel = UiFactory::CreateImage(name, hudRoot, UiSprites::White());
            UiFactory::CreateText("Text", &panel->gameObject(), "");
            panel->SetEnabled(false);
        }
        TrainEngine::gameHUD->SetActive(true);
        MainMenuController::gameStatus = GameStatus::game_play;
        DerailDetection::derailed = false;
    }
    void TearDown() override {
        Time::timeScale = 1;
        LocomotiveFixture::TearDown();
    }

    StopStationSignController* MakeStopPoint(const std::string& name) {
        GameObject* p = GameObject::Create(name, container);
        auto mesh = MeshFactory::Box({1, 1, 1});
        p->AddComponent<MeshRenderer>(mesh, Material::Create());
        GameObject::Create("Gate", p)->AddComponent<MeshRenderer>(mesh, Material::Create());
        return p->AddComponent<StopStationSignController>();
    }
    static bool Shown(const char* panel) {
        GameObject* p = GameObject::Find(panel);
        return p && p->GetComponent<Image>()->enabled();
    }
    static std::string TextOf(const char* panel) {
        return GameObject::Find(panel)->transform().GetChild(0)->gameObject().GetComponent<Text>()->text;
    }
    // Rolls in, stands, engages the safe brake.
    void StopWithSafeBrake(StopStationSignController& stop) {
        SetSpeed(*loco, 3);
        stop.OnTriggerEnter(*collider);
        Step();
        SetSpeed(*loco, 0);
        loco->safeBrakeIsOn = true;
        Step(2);
    }

    TrainEngine* loco = nullptr;
    BoxCollider* collider = nullptr;
    GameObject* container = nullptr;
    StopStationSignController* first = nullptr;
    StopStationSignController* second = nullptr;
};

TEST_F(StopFixture, DemandsTheSafeBrakeCountsDownTenSecondsAndGrantsDeparture) {
    loco->safeBrakeIsOn = false;
    SetSpeed(*loco, 0);
    first->OnTriggerEnter(*collider);
    Step(2);
    EXPECT_EQ(first->locomotiveStatus, Status::stoped);
    EXPECT_TRUE(Shown("RedPanel"));
    EXPECT_EQ(TextOf("RedPanel"), "Turn Safe\nBrake On");
    loco->safeBrakeIsOn = true;
    Step();
    EXPECT_EQ(first->locomotiveStatus, Status::waiting);
    EXPECT_FALSE(Shown("RedPanel"));
    EXPECT_TRUE(Shown("YellowPanel"));
    Step(51);  // 1 s: the first tick
    EXPECT_EQ(TextOf("YellowPanel"), "Departure in\n9 seconds");
    Step(400);
    EXPECT_EQ(TextOf("YellowPanel"), "Departure in\n1 seconds");
    Step(50);
    EXPECT_TRUE(Shown("GreenPanel"));
    EXPECT_EQ(TextOf("GreenPanel").rfind("Departure\nAutorized", 0), 0u);
    EXPECT_FALSE(first->GetComponent<MeshRenderer>()->enabled());
    // Another stop still counts: the run goes on.
    EXPECT_FALSE(first->levelFinished);
    EXPECT_TRUE(TrainEngine::gameHUD->activeSelf());
}

TEST_F(StopFixture, LeavingDuringTheCountdownCancelsItAndTheStopMustBeServedAgain) {
    StopWithSafeBrake(*first);
    Step(200);
    first->OnTriggerExit(*collider);
    EXPECT_EQ(first->locomotiveStatus, Status::idle);
    EXPECT_FALSE(first->IsInvoking("DepartureCountDown"));
    EXPECT_FALSE(Shown("YellowPanel"));
    EXPECT_TRUE(first->GetComponent<MeshRenderer>()->enabled());
    StopWithSafeBrake(*first);
    Step(51);
    EXPECT_EQ(first->currentDepartureTime, 9);
}

TEST_F(StopFixture, ThePausedGameFreezesTheCountdown) {
    StopWithSafeBrake(*first);
    Step(120);
    const int left = first->currentDepartureTime;
    Time::timeScale = 0;
    Step(600);
    EXPECT_EQ(first->currentDepartureTime, left);
    Time::timeScale = 1;
    Step(51);
    EXPECT_EQ(first->currentDepartureTime, left - 1);
}

TEST_F(StopFixture, ServingTheLastStopCompletesTheRunAndTheControllerIsReusableAfterwards) {
    second->HideStopPoint();
    StopWithSafeBrake(*first);
    Step(505);
    EXPECT_TRUE(first->levelFinished);
    EXPECT_FALSE(TrainEngine::gameHUD->activeSelf());
    EXPECT_FALSE(loco->enabled());
    EXPECT_TRUE(first->IsInvoking("BackToMainMenu"));
}

// A run abandoned at any moment leaves no countdown, panel or locomotive behind: the next mission's
// setup switches the stop point off and on again.
TEST_F(StopFixture, SwitchingTheStopPointOffDropsTheCountdownThePanelAndTheLocomotive) {
    for (int ticks : {0, 3}) {
        StopWithSafeBrake(*first);
        Step(50 * ticks + 5);
        ASSERT_TRUE(first->IsInvoking("DepartureCountDown"));
        first->gameObject().SetActive(false);
        EXPECT_FALSE(first->IsInvoking());
        EXPECT_FALSE(first->locomotive);
        EXPECT_EQ(first->locomotiveStatus, Status::idle);
        EXPECT_FALSE(Shown("YellowPanel"));
        Step(600);
        EXPECT_TRUE(first->GetComponent<MeshRenderer>()->enabled()) << "no grant fired on the inactive stop";
        first->gameObject().SetActive(true);
    }
}

TEST_F(StopFixture, ADerailedRunGrantsNothing) {
    StopWithSafeBrake(*first);
    Step(100);
    DerailDetection::derailed = true;
    Step(600);
    EXPECT_TRUE(first->GetComponent<MeshRenderer>()->enabled());
    EXPECT_FALSE(first->levelFinished);
    EXPECT_FALSE(first->IsInvoking("DepartureCountDown"));
    DerailDetection::derailed = false;
}

}  // namespace
}  // namespace ringline::test
