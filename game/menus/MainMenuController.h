// The main menu over the game world: the locomotive strip, the travel planner with its lock markers,
// the fuel gauge and fuel panel, departure, quit and the device back key. It also holds the
// process-wide game status that departure and every end of a run switch.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/session/GameStatus.h"
#include "game/session/MissionConfig.h"

namespace engine {
class Light;
class RectTransform;
class Text;
}  // namespace engine

namespace ringline {

class TrainConfig;
class VaroBilling;

class MainMenuController : public engine::Behaviour {
    RINGLINE_COMPONENT(MainMenuController)
  public:
    engine::Ref<engine::RectTransform> ContentsView;
    engine::Ref<engine::Text> travelPlanner;
    engine::Ref<engine::Text> machineName;
    engine::Ref<engine::GameObject> departNowButton;
    engine::Ref<engine::GameObject> quitButton;
    engine::Ref<engine::GameObject> fuelButton;
    engine::Ref<engine::GameObject> FuelOffer;
    std::vector<engine::Ref<engine::GameObject>> StationList;
    std::vector<engine::Ref<engine::GameObject>> lockers;
    engine::Ref<engine::GameObject> lastSelectedButton;
    engine::Ref<TrainConfig> activeTrain;
    engine::Ref<engine::GameObject> StopPoints;
    engine::Ref<engine::GameObject> MenuUI;
    engine::Ref<engine::Light> DirectionalLight;
    static inline GameStatus gameStatus = GameStatus::main_menu;

    static constexpr const char* LAST_SELECTED_TRAIN = "LAST_SELECTED_TRAIN";
    static constexpr const char* FUEL_GAUGE = "Button_More_Fuel";
    static constexpr float INTERSTITIAL_DELAY = 0.5f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // The state of a run is process-wide: a game scene built again, or left in the middle of a run, starts
    // from the menu with no derailment pending, game time running and the sound on.
    static void ClearRunState();

    void OnDepartNowButtonClick();
    void OnLeftButtonClick();
    void OnRightButtonClick();
    void OnScrollBarButtonClick(engine::GameObject* button);
    // The strip entries' bindings carry the entry's name.
    void OnScrollBarButtonClickNamed(const std::string& button);
    void OnFuelButtonClick();
    void WatchVideo();
    // The fuel panel's close button.
    void CloseFuelOffer();
    void OnQuitButtonClick();
    void OnDeviceBackButtonClicked();
    void ReloadActiveTrainMission();
    void PrepareInterstitial();
    void ShowInterstitial();
    static void UpdateFuel();
    void CenterScrollOnButton(engine::GameObject* button);
    void DisplayMissionOnTravelPlanner(const MissionConfig& mission);

    // "Fuel_03" for 3.7; the level is kept within 0 .. 10.
    static std::string FuelImageName(float amount);
    // "Las_Vegas" -> "Las\nVegas".
    static std::string StationLabel(int station);

    RINGLINE_OPERATIONS(MainMenuController, RINGLINE_OP(MainMenuController, OnDepartNowButtonClick),
                        RINGLINE_OP(MainMenuController, OnLeftButtonClick),
                        RINGLINE_OP(MainMenuController, OnRightButtonClick),
                        RINGLINE_OP(MainMenuController, OnFuelButtonClick),
                        RINGLINE_OP(MainMenuController, WatchVideo),
                        RINGLINE_OP(MainMenuController, CloseFuelOffer),
                        RINGLINE_OP(MainMenuController, OnQuitButtonClick),
                        RINGLINE_OP(MainMenuController, OnDeviceBackButtonClicked),
                        RINGLINE_OP(MainMenuController, ShowInterstitial),
                        ::engine::OperationEntry::Make<&MainMenuController::OnScrollBarButtonClickNamed>(
                            "OnScrollBarButtonClick"))

  private:
    engine::EventHandle rewardedHandle;
    engine::EventHandle fuelHandle;
    engine::Ref<VaroBilling> fuelLedger;
};

}  // namespace ringline
