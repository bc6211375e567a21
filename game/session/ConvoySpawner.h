// Sets the world up for the mission the travel planner shows: replaces the consist, puts each vehicle on
// its spawn marker at the first station facing the mission's direction and switches the mission's stop
// points on. It also owns the completed and failed panels and pulses the shared stop-marker material.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/session/ConvoyNames.h"

namespace engine {
class Material;
}

namespace ringline {

class ConvoySpawner : public engine::Behaviour {
    RINGLINE_COMPONENT(ConvoySpawner)
  public:
    std::shared_ptr<engine::Material> currentMaterial;
    float fadeSpeed = 1.0f;
    engine::Ref<engine::GameObject> panelMissionCompled;
    engine::Ref<engine::GameObject> panelMissionFailed;
    std::vector<engine::Ref<engine::GameObject>> listOfStopPoints;
    engine::Ref<engine::GameObject> convoy;
    engine::Ref<engine::GameObject> spawnPointsParent;
    static inline engine::Ref<ConvoySpawner> instance;
    bool faiding = true;

    static constexpr std::string_view DIRECTION_GOING = "GOING";
    static constexpr std::string_view DIRECTION_BACK = "BACK";
    static constexpr std::string_view KEY_CURRENT_CONVOY = "KEY_CURRENT_CONVOY";
    static constexpr std::string_view KEY_CURRENT_STATION = "KEY_CURRENT_STATION";
    static constexpr std::string_view KEY_CURRENT_DIRECTION = "KEY_CURRENT_DIRECTION";
    static constexpr std::string_view CONVOY_PREFIX = "Convoy/";
    static constexpr std::string_view SPAWN_POINTS_PREFIX = "SpawnPoints/SPAWN_POINTS_";

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    static void SetMissionParams(const std::vector<int>& listOfStations, const std::vector<bool>& listOfEnabledStations,
                                 ConvoyNames currentConvoy, bool going);
    void EnableStopPoints(const std::vector<int>& listOfStations, const std::vector<bool>& listOfEnabledStations,
                          std::string_view currentDirection);
    static void ShowStopPoint(engine::GameObject& stopPoint);
    static void ShowMissionCompleted();
    static void ShowMissionFailed();
    static void HideMessagePanels();
    static void SetCurrentConvoy(const std::string& value);
    static void SetCurrentStation(const std::string& value);
    static void SetCurrentDirection(const std::string& value);
    void activeGameHud();

    static std::string SpawnPointsPath(ConvoyNames convoy, std::string_view direction);
    static std::string StopPointName(int station, std::string_view direction);

    RINGLINE_OPERATIONS(ConvoySpawner, RINGLINE_OP(ConvoySpawner, activeGameHud))

  private:
    void Setup(const std::vector<int>& stations, const std::vector<bool>& enabled, ConvoyNames consist, bool going);
    void PlaceVehicles(std::string_view firstStation);
};

}  // namespace ringline
