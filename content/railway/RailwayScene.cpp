#include "content/railway/RailwayScene.h"

#include "content/consists/CabInteriors.h"
#include "content/consists/MenuTour.h"
#include "content/railway/Autopilot.h"
#include "content/railway/GameConsists.h"
#include "content/railway/MenuLayout.h"
#include "content/railway/PausePanel.h"
#include "content/railway/SettingsPanel.h"
#include "content/world/Palette.h"
#include "content/world/RailwayWorld.h"
#include "content/world/WorldLighting.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSprites.h"
#include "game/cameras/CabController.h"
#include "game/cameras/CameraMenuController.h"
#include "game/cameras/SmoothFollow3D.h"
#include "game/cameras/TunelTrigger.h"
#include "game/cameras/ViewPortCamera.h"
#include "game/locomotive/DeviceBackButton.h"
#include "game/locomotive/DevicePlatform.h"
#include "game/locomotive/KeyboardController.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/SettingsPanelController.h"
#include "game/session/ConvoySpawner.h"
#include "game/session/SpawnPointSet.h"
#include "game/session/StopStationSignController.h"
#include "services/ads/VaroMediation.h"

namespace content {

using namespace engine;

namespace {
GameObject* MainCamera() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = Camera::MAIN_CAMERA_TAG;
    auto* camera = cam->AddComponent<Camera>();
    camera->nearClipPlane = 1;
    cam->AddComponent<ringline::SmoothFollow3D>()->SetEnabled(false);
    cam->AddComponent<ringline::ViewPortCamera>()->SetEnabled(false);
    auto* cabs = cam->AddComponent<ringline::CabController>();
    for (GameObject* cab : CabInteriors::Build(cam)) cabs->listOfCabs.emplace_back(cab);
    cam->AddComponent<ringline::CameraMenuController>()->fowardSpeed = MenuTour::GLIDE_SPEED;
    WorldLighting::SetViewDistance(camera, nullptr, ringline::DevicePlatform::IsMobile());
    return cam;
}

GameObject* MessagePanel(GameObject* canvas, const char* name, const char* title, const char* body, Vec4 color) {
    Image* p = UiFactory::CreateImage(name, canvas, UiSprites::RoundedRect(24, color, {1, 1, 1, 0.9f}, 3));
    p->type = Image::Type::Sliced;
    p->rectTransform().SetSizeDelta({620, 200});
    p->rectTransform().SetAnchoredPosition({0, 120});
    p->raycastTarget = false;
    Text* t = UiFactory::CreateText("Title", &p->gameObject(), title, 54, TextAnchor::MiddleCenter, {1, 1, 1, 1});
    t->rectTransform().SetSizeDelta({600, 80});
    t->rectTransform().SetAnchoredPosition({0, 35});
    Text* b = UiFactory::CreateText("Body", &p->gameObject(), body, 26, TextAnchor::MiddleCenter, {1, 1, 1, 0.9f});
    b->rectTransform().SetSizeDelta({600, 40});
    b->rectTransform().SetAnchoredPosition({0, -45});
    p->gameObject().SetActive(false);
    return &p->gameObject();
}

void Build() {
    GameConsists::Register();
    ringline::SpawnPointSet::RegisterAll();
    const bool mobile = ringline::DevicePlatform::IsMobile();
    MainCamera();
    RailwayWorld::Options options;
    options.mobile = mobile;
    RailwayWorld::Handles world = RailwayWorld::Build(options);
    for (GameObject* p : world.stopPointList) p->AddComponent<ringline::StopStationSignController>();
    for (GameObject* t : world.tunnelTriggers) t->AddComponent<ringline::TunelTrigger>()->directionalLight = world.sun;

    GameObject* panels = UiFactory::CreateCanvas("MessagePanels", {1280, 720}, 0.5f, 5);
    GameObject* spawnerObject = GameObject::Create("ConvoySpawner");
    auto* spawner = spawnerObject->AddComponent<ringline::ConvoySpawner>();
    spawner->currentMaterial = Palette::Marker();
    spawner->panelMissionCompled = MessagePanel(panels, "PanelMissionCompleted", "MISSION COMPLETE",
                                                "The next route is unlocked", {0.12f, 0.52f, 0.22f, 0.94f});
    spawner->panelMissionFailed = MessagePanel(panels, "PanelMissionFailed", "DERAILED", "The mission failed",
                                               {0.66f, 0.12f, 0.08f, 0.94f});
    for (GameObject* p : world.stopPointList) spawner->listOfStopPoints.emplace_back(p);

    GameObject::Create("VaroMediation")->AddComponent<ringline::VaroMediation>();
    GameObject* settings = &SettingsPanel::Build()->gameObject();
    auto* binder = GameObject::Create("PausePanelBinder")->AddComponent<PausePanelBinder>();
    binder->line = world.line;
    binder->settings = settings;

    ringline::MainMenuController* menu = MenuLayout::Build(world.stopPoints, settings);
    menu->DirectionalLight = world.sun;
    auto* back = menu->gameObject().AddComponent<ringline::DeviceBackButton>();
    back->action = ringline::DeviceBackButton::Action::custom;
    back->targetObject = &menu->gameObject();
    back->functionTarget = "OnDeviceBackButtonClicked";
    // Keys and gamepad move the HUD's controls.
    GameObject::Create("Input")->AddComponent<ringline::KeyboardController>();
    if (auto request = Autopilot::TakeRequest()) {
        auto* pilot = GameObject::Create("Autopilot")->AddComponent<Autopilot>();
        pilot->request = *request;
        pilot->line = world.line;
    }
}
}  // namespace

void RailwayScene::Register() { SceneManager::RegisterScene(NAME, BUILD_INDEX, [] { Build(); }); }

}  // namespace content
