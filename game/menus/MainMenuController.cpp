#include "game/menus/MainMenuController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Light.h"
#include "engine/resources/Resources.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/cameras/CameraMenuController.h"
#include "game/cameras/TunelTrigger.h"
#include "game/locomotive/DevicePlatform.h"
#include "game/locomotive/TrainEngine.h"
#include "game/session/ConvoyNames.h"
#include "game/session/ConvoySpawner.h"
#include "game/session/DerailDetection.h"
#include "game/session/Stations.h"
#include "game/session/TrainConfig.h"
#include "game/session/TrainRoster.h"
#include "game/session/VaroBilling.h"
#include "services/ads/VaroMediation.h"
#include "services/core/VaroTools.h"

namespace ringline {

using namespace engine;

namespace {
float FuelAmount() {
    VaroBilling* ledger = VaroTools::FuelLedger();
    return ledger ? ledger->GetCurrencyAmount(VaroInAppsCurrencyName::FUEL) : 0.0f;
}

std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

bool Blank(const GameObject* button) { return !button || Trimmed(button->name).empty(); }
}  // namespace

std::string MainMenuController::FuelImageName(float amount) {
    const int level = std::clamp(static_cast<int>(amount), 0, 10);
    return (level <= 9 ? "Fuel_0" : "Fuel_") + std::to_string(level);
}

std::string MainMenuController::StationLabel(int station) {
    std::string label(Stations::RealName(station));
    std::replace(label.begin(), label.end(), '_', '\n');
    return label;
}

void MainMenuController::ClearRunState() {
    gameStatus = GameStatus::main_menu;
    DerailDetection::derailed = false;
    TunelTrigger::lastCameraIndex = 0;
    if (Time::timeScale == 0.0f) Time::timeScale = 1.0f;
    if (AudioSystem::IsPaused()) AudioSystem::SetPaused(false);
}

void MainMenuController::Awake() { ClearRunState(); }

void MainMenuController::Start() {
    VaroMediation::ShowBanner();
    if (StopPoints) StopPoints->SetActive(false);
    rewardedHandle = VaroMediation::onRewardedFinish.Add([] { UpdateFuel(); });
    // The gauge follows the tank itself too: a reward can be granted after the finish notification.
    if (VaroBilling* ledger = VaroTools::FuelLedger()) {
        fuelLedger = ledger;
        fuelHandle = ledger->onUpdateCurrency.Add([](VaroInAppsCurrencyName, float) { UpdateFuel(); });
    }
    const std::string stored = Trimmed(Prefs::GetString(LAST_SELECTED_TRAIN));
    GameObject* entry = stored.empty() ? nullptr : GameObject::Find(stored);
    // An entry without missions is not on the strip; a stored one that no longer exists falls back too.
    if (entry && !entry->GetComponent<TrainConfig>()) entry = nullptr;
    if (!entry) entry = GameObject::Find(TrainRoster::DEFAULT_ENTRY);
    CenterScrollOnButton(entry);
    UpdateFuel();
    if (FuelOffer) {
        FuelOffer->SetActive(true);
        FuelOffer->SetActive(false);
    }
    if (DevicePlatform::IsMobile()) {
        if (quitButton) {
            quitButton->SetActive(false);
            Object::Destroy(quitButton.get());
        }
    } else {
        if (quitButton && fuelButton) quitButton->transform().SetLocalPosition(fuelButton->transform().localPosition());
        if (fuelButton) {
            fuelButton->SetActive(false);
            Object::Destroy(fuelButton.get());
        }
    }
}

void MainMenuController::OnDestroy() {
    if (rewardedHandle) VaroMediation::onRewardedFinish.Remove(rewardedHandle);
    if (fuelLedger && fuelHandle) fuelLedger->onUpdateCurrency.Remove(fuelHandle);
    ClearRunState();
}

void MainMenuController::CenterScrollOnButton(GameObject* button) {
    if (Blank(button)) return;
    OnScrollBarButtonClick(button);
    if (!ContentsView) return;
    auto* viewport = ContentsView->transform().parent();
    auto* viewRect = viewport ? viewport->gameObject().GetComponent<RectTransform>() : nullptr;
    if (!viewRect) return;
    // The strip may not have been laid out yet on the menu's first frame.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*ContentsView);
    const float x = viewRect->size().x * 0.5f - button->transform().localPosition().x;
    ContentsView->SetAnchoredPosition({x, ContentsView->anchoredPosition().y});
}

void MainMenuController::OnScrollBarButtonClickNamed(const std::string& button) {
    OnScrollBarButtonClick(GameObject::Find(button));
}

void MainMenuController::OnScrollBarButtonClick(GameObject* button) {
    if (DirectionalLight) DirectionalLight->SetEnabled(true);
    if (Blank(button)) return;
    auto* train = button->GetComponent<TrainConfig>();
    if (!train) {
        Log::Error("MainMenuController: '" + button->name + "' is not a locomotive entry");
        return;
    }
    if (lastSelectedButton)
        if (Transform* s = lastSelectedButton->transform().Find("Selected")) s->gameObject().SetActive(false);
    lastSelectedButton = button;
    if (Transform* s = button->transform().Find("Selected")) s->gameObject().SetActive(true);
    activeTrain = train;
    if (machineName) machineName->text = train->trainName;
    if (departNowButton) departNowButton->SetActive(true);
    Prefs::SetString(LAST_SELECTED_TRAIN, button->name);
    Prefs::Save();
    DisplayMissionOnTravelPlanner(train->GetActualMission());
}

void MainMenuController::DisplayMissionOnTravelPlanner(const MissionConfig& mission) {
    if (!activeTrain) return;
    if (travelPlanner)
        travelPlanner->text = "Travel Planner - Route #" + std::to_string(mission.MissionNumber) + " of " +
                              std::to_string(activeTrain->missions.size());
    const bool locked = !activeTrain->CheckIfActualMissionIsUnlocked();
    for (auto& l : lockers)
        if (l) l->SetActive(locked);
    for (auto& layout : StationList)
        if (layout) layout->SetActive(false);
    const int layoutIndex = mission.StationCount - 2;
    if (layoutIndex >= 0 && layoutIndex < static_cast<int>(StationList.size()) && StationList[layoutIndex]) {
        GameObject& layout = *StationList[layoutIndex];
        layout.SetActive(true);
        const auto& children = layout.transform().Children();
        for (std::size_t i = 0; i < children.size() && i < mission.StationList.size(); ++i) {
            Transform& slot = *children[i];
            if (Transform* t = slot.Find("Text"))
                if (auto* text = t->gameObject().GetComponent<Text>()) text->text = StationLabel(mission.StationList[i]);
            const bool on = i < mission.StationEnabled.size() && mission.StationEnabled[i];
            if (Transform* o = slot.Find("Mission_Station_On")) o->gameObject().SetActive(on);
            if (Transform* o = slot.Find("Mission_Station_Off")) o->gameObject().SetActive(!on);
        }
    } else {
        Log::Error("MainMenuController: no travel-planner layout for " + std::to_string(mission.StationCount) +
                   " stations");
    }
    const auto consist = Convoys::ForEntry(activeTrain->name());
    if (!consist) {
        Log::Error("MainMenuController: no consist for '" + activeTrain->name() + "'");
        return;
    }
    std::vector<int> stations(mission.StationList.begin(), mission.StationList.end());
    ConvoySpawner::SetMissionParams(stations, mission.StationEnabled, *consist, mission.IsInverted);
    CameraMenuController::ChangeToNewTrain();
    activeTrain->StartActualMission();
    UpdateFuel();
}

void MainMenuController::OnLeftButtonClick() {
    if (activeTrain) DisplayMissionOnTravelPlanner(activeTrain->GetPreviousMission());
}

void MainMenuController::OnRightButtonClick() {
    if (activeTrain) DisplayMissionOnTravelPlanner(activeTrain->GetNextMission());
}

void MainMenuController::OnDepartNowButtonClick() {
    if (FuelAmount() <= 0.0f) {
        if (FuelOffer) FuelOffer->SetActive(true);
        return;
    }
    if (!activeTrain || !activeTrain->CheckIfActualMissionIsUnlocked()) return;
    if (VaroBilling* ledger = VaroTools::FuelLedger()) ledger->ExpendCurrencyAmount(VaroInAppsCurrencyName::FUEL, 1);
    UpdateFuel();
    if (StopPoints) StopPoints->SetActive(true);
    if (MenuUI) MenuUI->SetActive(false);
    if (TrainEngine::gameHUD) TrainEngine::gameHUD->SetActive(true);
    CameraMenuController::DisableCameraMenuController();
    gameStatus = GameStatus::game_play;
    Log::Info("MainMenuController: departure of " + activeTrain->name() + " on route #" +
              std::to_string(activeTrain->actual_mission_number + 1));
}

void MainMenuController::OnFuelButtonClick() {
    UpdateFuel();
    if (FuelOffer) FuelOffer->SetActive(true);
    Log::Info("OnFuelButtonClick");
}

void MainMenuController::WatchVideo() {
    if (FuelOffer) FuelOffer->SetActive(false);
    VaroMediation::ShowRewarded();
}

void MainMenuController::CloseFuelOffer() {
    if (FuelOffer) FuelOffer->SetActive(false);
}

void MainMenuController::OnQuitButtonClick() { Application::Quit(); }

void MainMenuController::OnDeviceBackButtonClicked() {
    if (gameStatus == GameStatus::main_menu) Application::Quit();
}

void MainMenuController::ReloadActiveTrainMission() {
    if (lastSelectedButton) OnScrollBarButtonClick(lastSelectedButton.get());
}

void MainMenuController::PrepareInterstitial() { Invoke("ShowInterstitial", INTERSTITIAL_DELAY); }

void MainMenuController::ShowInterstitial() {
    Resources::UnloadUnused();
    Resources::CollectGarbage();
    VaroMediation::ShowInterstitial();
}

void MainMenuController::UpdateFuel() {
    GameObject* gauge = GameObject::Find(FUEL_GAUGE);
    if (!gauge) return;
    const std::string shown = FuelImageName(FuelAmount());
    for (Transform* child : gauge->transform().Children()) child->gameObject().SetActive(child->gameObject().name == shown);
}

}  // namespace ringline
