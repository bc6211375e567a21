#include "game/cameras/TunelTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "game/locomotive/TrainEngine.h"
#include "game/menus/MainMenuController.h"

namespace ringline {

void TunelTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Locomotive") || !TrainEngine::instance) return;
    lastCameraIndex = TrainEngine::instance->cameraIndex;
    if (KeepsViewInTunnel(lastCameraIndex)) return;
    if (directionalLight) directionalLight->SetEnabled(false);
    TrainEngine::instance->SetTunnelView();
}

void TunelTrigger::OnTriggerExit(engine::Collider& other) {
    if (!other.CompareTag("Locomotive")) return;
    if (KeepsViewInTunnel(lastCameraIndex)) return;
    if (directionalLight) directionalLight->SetEnabled(true);
    // A consist removed inside the tunnel on the way back to the menu leaves it too; the menu tour keeps
    // the camera then.
    if (MainMenuController::gameStatus != GameStatus::game_play) return;
    if (TrainEngine::instance) TrainEngine::instance->SetCamera(lastCameraIndex);
}

}  // namespace ringline
