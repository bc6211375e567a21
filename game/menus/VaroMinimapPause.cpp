#include "game/menus/VaroMinimapPause.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "game/cameras/CameraMenuController.h"
#include "game/cameras/DrivingViews.h"
#include "game/locomotive/TrainEngine.h"
#include "game/menus/MainMenuController.h"
#include "game/session/DerailDetection.h"
#include "game/session/TrainConfig.h"
#include "game/session/TrainRoster.h"
#include "services/ads/VaroMediation.h"

namespace ringline {

using namespace engine;

Vec2 VaroMinimapPause::MapPoint(Vec3 world, Vec2 offset, float scale) {
    return {-(world.x + offset.x) * scale, -(world.z + offset.y) * scale};
}

void VaroMinimapPause::Start() {
    if (auto* rect = GetComponent<RectTransform>()) multiplier = rect->size().x * 0.5f / 1250.0f;
    sum = {-208, -48};
    CopyStationList();
}

void VaroMinimapPause::OnEnable() { StartCoroutine(Refresh()); }

Routine VaroMinimapPause::Refresh() {
    for (;;) {
        MapUpdate();
        co_await WaitForSecondsRealtime{REFRESH};
    }
}

void VaroMinimapPause::CopyStationList() {
    GameObject* menu = GameObject::Find("MainMenu");
    Transform* list = menu ? menu->transform().Find(STATION_LIST_PATH) : nullptr;
    if (!list) {
        Log::Error("VaroMinimapPause: no \"MainMenu/MenuUI/BOTTOM/Mission_Background\"");
        return;
    }
    GameObject* copy = Object::Instantiate(list->gameObject());
    if (Transform* parent = transform().parent())
        for (Transform* sibling : parent->Children())
            if (sibling->gameObject().name == "MissionList") copy->transform().SetParent(sibling, false);
    copy->transform().SetLocalScale({1, 1, 1});
    copy->transform().SetLocalPosition({0, 0, 0});
    for (Transform* child : copy->transform().Children())
        if (child->gameObject().name != "STATIONS_LIST") child->gameObject().SetActive(false);
}

void VaroMinimapPause::MapUpdate() {
    if (!player) {
        if (auto* engine = GameObject::FindObjectOfType<TrainEngine>()) player = &engine->gameObject();
        return;
    }
    const Transform& t = player->transform();
    const Vec2 p = MapPoint(t.position(), sum, multiplier);
    minimapPosition = {p.x, p.y, minimapPosition.z};
    angle = {0, 0, ArrowAngle(t.eulerAngles().y)};
    if (playerPin) playerPin->SetLocalPosition(minimapPosition);
    if (arrow) arrow->transform().SetLocalEulerAngles(angle);
}

void VaroMinimapPause::PauseGame() { VaroMediation::PauseGame(); }

void VaroMinimapPause::ResumeGame() { VaroMediation::ResumeGame(); }

void VaroMinimapPause::QuitToMainMenu() {
    VaroMediation::ShowBanner();
    QuitGame(false);
}

void VaroMinimapPause::QuitGame(bool levelCompleted) {
    DrivingViews::ReleaseCamera();
    if (levelCompleted) {
        const std::string name = Prefs::GetString(TrainConfig::ACTUAL_TRAIN_NAME);
        const int n = Prefs::GetInt(TrainConfig::ACTUAL_MISSION_NUMBER);
        int count = 0;
        if (GameObject* entry = GameObject::Find(name))
            if (auto* train = entry->GetComponent<TrainConfig>()) count = static_cast<int>(train->missions.size());
        if (count == 0)
            if (const TrainRoster::Entry* e = TrainRoster::Find(name)) count = TrainConfig::MissionCount(e->difficulty);
        TrainConfig::SaveCompletedMission(name, n, count);
        MainMenuController::UpdateFuel();
        Prefs::Save();
    }
    MainMenuController::gameStatus = GameStatus::main_menu;
    DerailDetection::derailed = false;
    VaroMediation::ResumeGame();
    GameObject* menuObject = GameObject::Find("MainMenuController");
    MainMenuController* menu = menuObject ? menuObject->GetComponent<MainMenuController>() : nullptr;
    // The quit button that brought us here sits inside the HUD: it leaves now and goes at the frame's end.
    if (GameObject* hud = TrainEngine::gameHUD.get()) {
        hud->SetActive(false);
        Object::Destroy(hud);
        TrainEngine::gameHUD = nullptr;
    }
    if (!menu) {
        Log::Error("VaroMinimapPause: no \"MainMenuController\"");
        return;
    }
    if (menu->MenuUI) menu->MenuUI->SetActive(true);
    CameraMenuController::EnableCameraMenuController();
    menu->ReloadActiveTrainMission();
    menu->PrepareInterstitial();
}

}  // namespace ringline
