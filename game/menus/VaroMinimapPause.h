// The pause panel's minimap: a pin at the locomotive's place on the map picture and an arrow for its
// heading, beside a copy of the mission's station list. It also holds the return routine that every
// end of a run (completion, derailment, quit) goes through.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class RawImage;
}

namespace ringline {

class VaroMinimapPause : public engine::Behaviour {
    RINGLINE_COMPONENT(VaroMinimapPause)
  public:
    engine::Ref<engine::Transform> playerPin;
    engine::Ref<engine::RawImage> map;
    engine::Vec2 terrainSize{0};
    engine::Ref<engine::GameObject> player;
    engine::Vec3 minimapPosition{0};
    engine::Vec2 sum{0};
    float multiplier = 1.0f;
    engine::Ref<engine::GameObject> arrow;
    engine::Vec3 angle{0};

    static constexpr float REFRESH = 0.25f;
    static constexpr const char* STATION_LIST_PATH = "MenuUI/BOTTOM/Mission_Background";

    void Start() override;
    // The refresh runs on real time so the map stays live while the game is paused; a routine stops
    // with its object, so it starts again whenever the panel opens.
    void OnEnable() override;
    void MapUpdate();
    void PauseGame();
    void ResumeGame();
    void QuitToMainMenu();
    static void QuitGame(bool levelCompleted);

    // Pin position of a world point for the calibration (sum, multiplier).
    static engine::Vec2 MapPoint(engine::Vec3 world, engine::Vec2 sum, float multiplier);
    static float ArrowAngle(float yaw) { return -(yaw + 90.0f); }

    RINGLINE_OPERATIONS(VaroMinimapPause, RINGLINE_OP(VaroMinimapPause, MapUpdate),
                        RINGLINE_OP(VaroMinimapPause, PauseGame), RINGLINE_OP(VaroMinimapPause, ResumeGame),
                        RINGLINE_OP(VaroMinimapPause, QuitToMainMenu))

  private:
    void CopyStationList();
    engine::Routine Refresh();
};

}  // namespace ringline
