// The stop controller of one stop point: waits for the locomotive to stand still inside the platform
// volume, demands the safe brake, counts down and grants departure; the last stop served completes the
// run with a fly-around and the return to the menu.
#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class MeshRenderer;
class Text;
}  // namespace engine

namespace ringline {

class SmoothFollow3D;

class StopStationSignController : public engine::Behaviour {
    RINGLINE_COMPONENT(StopStationSignController)
  public:
    enum class LocomotiveStatus : int { idle = 0, moving = 1, stoped = 2, waiting = 3 };

    LocomotiveStatus locomotiveStatus = LocomotiveStatus::idle;
    engine::Ref<engine::GameObject> locomotive;
    engine::Ref<engine::GameObject> infoPanel;
    engine::Ref<engine::Text> infoPanelText;
    std::int32_t fullDepartureTime = 10;
    std::int32_t currentDepartureTime = 0;
    engine::Ref<engine::MeshRenderer> currentMeshRenderer;
    bool levelFinished = false;
    engine::Ref<engine::Transform> centerOfMass;
    engine::Ref<SmoothFollow3D> smoothFollow3D;

    static constexpr float STAND_STILL_SPEED = 0.03f;
    static constexpr float HIDE_GRANT_DELAY = 10.0f;
    static constexpr float BACK_TO_MENU_DELAY = 5.0f;
    static constexpr const char* TEXT_SAFE_BRAKE = "Turn Safe\nBrake On";
    static constexpr const char* TEXT_GRANTED = "Departure\nAutorized";

    void Start() override;
    void Update() override;
    // Scheduled calls keep firing on inactive objects: a stop point switched off, or left behind by an
    // abandoned run, drops its countdown, its panels and its locomotive here.
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void StatusMonitor();
    void DepartureCountDown();
    void HideDepartureAutorized();
    void HideStopPoint();
    void CheckEndLevel();
    void BackToMainMenu();

    // Where the locomotive stood from the middle of the zone along the track when departure was
    // granted, in metres, for the stop grade.
    float lastStopOffset() const { return stopOffset; }

    RINGLINE_OPERATIONS(StopStationSignController, RINGLINE_OP(StopStationSignController, DepartureCountDown),
                        RINGLINE_OP(StopStationSignController, HideDepartureAutorized),
                        RINGLINE_OP(StopStationSignController, BackToMainMenu))

  private:
    void ShowPanel(const char* name);
    static void HidePanel(const char* name);
    void HidePanelInUse();
    void ResetStop();
    bool RunIsDriven() const;
    float stopOffset = 0.0f;
};

}  // namespace ringline
