#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/cameras/CabController.h"
#include "game/cameras/SmoothFollow3D.h"
#include "game/cameras/TunelTrigger.h"
#include "game/cameras/ViewPortCamera.h"
#include "game/locomotive/TrainEngine.h"
#include "game/menus/MainMenuController.h"

namespace ringline::test {
namespace {

using namespace engine;

// The main camera's rig, the pivot on a bare locomotive and two cab models.
class DrivingViewsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = Camera::MAIN_CAMERA_TAG;
        camera = cam->AddComponent<Camera>();
        follow = cam->AddComponent<SmoothFollow3D>();
        viewport = cam->AddComponent<ViewPortCamera>();
        cabs = cam->AddComponent<CabController>();
        for (int i = 0; i < 2; ++i) cabs->listOfCabs.emplace_back(GameObject::Create("Cab" + std::to_string(i), cam));
        GameObject* l = GameObject::Create("Loco");
        loco = l->AddComponent<TrainEngine>();
        loco->indexOfCab = 1;
        pivot = GameObject::Create("PivotMenuCameras", l);
        shell = GameObject::Create("Body", l);
        shell->tag = "Locomotive";
        collider = shell->AddComponent<BoxCollider>();
        sun = GameObject::Create("Sun")->AddComponent<Light>();
        tunnel = GameObject::Create("Tunnel")->AddComponent<TunelTrigger>();
        tunnel->directionalLight = sun;
        MainMenuController::gameStatus = GameStatus::game_play;
    }
    void TearDown() override { MainMenuController::gameStatus = GameStatus::main_menu; }
    void Press(int times) {
        for (int i = 0; i < times; ++i) loco->OnButtonChangeCameraDown();
    }
    bool OnPivot() const { return camera->transform().parent() == &pivot->transform(); }

    World world;
    Camera* camera = nullptr;
    SmoothFollow3D* follow = nullptr;
    ViewPortCamera* viewport = nullptr;
    CabController* cabs = nullptr;
    TrainEngine* loco = nullptr;
    GameObject* pivot = nullptr;
    GameObject* shell = nullptr;
    BoxCollider* collider = nullptr;
    Light* sun = nullptr;
    TunelTrigger* tunnel = nullptr;
};

TEST_F(DrivingViewsTest, TheButtonCyclesTheFiveViewsAndWrapsToTheFirst) {
    loco->ActivateGameCameras();
    EXPECT_EQ(loco->cameraIndex, 0);
    EXPECT_TRUE(follow->enabled());
    EXPECT_FLOAT_EQ(follow->distance, 24);
    EXPECT_FALSE(OnPivot());
    Press(1);
    EXPECT_TRUE(OnPivot());
    EXPECT_FALSE(follow->enabled());
    Press(1);
    EXPECT_TRUE(viewport->enabled());
    EXPECT_FALSE(OnPivot());
    EXPECT_FLOAT_EQ(camera->nearClipPlane, 2);
    Press(1);
    EXPECT_TRUE(cabs->listOfCabs[1]->activeSelf());
    EXPECT_FALSE(cabs->listOfCabs[0]->activeSelf());
    Press(1);
    EXPECT_FALSE(cabs->listOfCabs[1]->activeSelf());
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40);
    EXPECT_FLOAT_EQ(follow->distance, 125);
    Press(1);
    EXPECT_EQ(loco->cameraIndex, 0);
    EXPECT_FLOAT_EQ(follow->distance, 24);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
}

TEST_F(DrivingViewsTest, SetCameraAppliesTheViewOfThatNumberOrNothing) {
    loco->SetCamera(5);
    EXPECT_EQ(loco->cameraIndex, 0);
    loco->SetCamera(1);
    EXPECT_TRUE(OnPivot());
    loco->SetCamera(7);
    EXPECT_EQ(loco->cameraIndex, 7);
    EXPECT_TRUE(OnPivot()) << "view 7 applies nothing";
}

TEST_F(DrivingViewsTest, TunnelsSwapTheNearViewsAndRestoreTheViewOfTheEntry) {
    loco->ActivateGameCameras();
    tunnel->OnTriggerEnter(*collider);
    EXPECT_FALSE(sun->enabled());
    EXPECT_TRUE(OnPivot());
    EXPECT_EQ(camera->transform().localPosition(), Vec3(0, 4, -8.5f));
    loco->SetCamera(1);  // the player changes the view inside
    tunnel->OnTriggerExit(*collider);
    EXPECT_TRUE(sun->enabled());
    EXPECT_EQ(loco->cameraIndex, 0);
    EXPECT_FALSE(OnPivot());

    loco->SetCamera(4);
    tunnel->OnTriggerEnter(*collider);
    EXPECT_TRUE(sun->enabled());
    EXPECT_EQ(loco->cameraIndex, 4);
    tunnel->OnTriggerExit(*collider);
    EXPECT_EQ(loco->cameraIndex, 4);
}

TEST_F(DrivingViewsTest, LeavingATunnelOnTheWayBackToTheMenuLeavesTheCameraToTheTour) {
    loco->ActivateGameCameras();
    tunnel->OnTriggerEnter(*collider);
    MainMenuController::gameStatus = GameStatus::main_menu;
    camera->transform().SetParent(nullptr);
    tunnel->OnTriggerExit(*collider);
    EXPECT_TRUE(sun->enabled());
    EXPECT_FALSE(follow->enabled()) << "no driving view applied in the menu";
}

}  // namespace
}  // namespace ringline::test
