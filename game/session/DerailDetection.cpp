#include "game/session/DerailDetection.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/render/Camera.h"
#include "game/cameras/DrivingViews.h"
#include "game/cameras/SmoothFollow3D.h"
#include "game/cameras/ViewPortCamera.h"
#include "game/locomotive/TrainEngine.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/VaroMinimapPause.h"
#include "game/session/ConvoySpawner.h"

namespace ringline {

using namespace engine;

namespace {
std::minstd_rand& BreakRandom() {
    static std::minstd_rand random{std::random_device{}()};
    return random;
}

void PlayUnlessPlaying(AudioSource* source) {
    if (source && !source->isPlaying()) source->Play();
}
}  // namespace

void DerailDetection::OnCollisionEnter(const Collision&) {
    if (MainMenuController::gameStatus != GameStatus::game_play) return;
    if (!derailed) {
        derailed = true;
        PlayUnlessPlaying(soundDerail.get());
        if (TrainEngine::gameHUD) TrainEngine::gameHUD->SetActive(false);
        TrainEngine* engine = GameObject::FindObjectOfType<TrainEngine>();
        if (engine) engine->SetEnabled(false);
        BreakConvoy();
        if (engine) {
            if (engine->centerOfMass) centerOfMass = &engine->centerOfMass->transform();
            else centerOfMass = engine->transform().Find("CenterOfMass");
        }
        if (Camera* cam = Camera::main()) {
            DrivingViews::ReleaseCamera();
            if (auto* v = cam->GetComponent<ViewPortCamera>()) v->SetEnabled(false);
            cam->nearClipPlane = 0.1f;
            if (auto* f = cam->GetComponent<SmoothFollow3D>()) {
                smoothFollow3D = f;
                f->SetEnabled(true);
                f->target = centerOfMass;
                f->distance = 100;
                f->height = 100;
            }
        }
        ConvoySpawner::ShowMissionFailed();
        Invoke("BackToMainMenu", BACK_TO_MENU_DELAY);
    }
    PlayUnlessPlaying(soundCrash.get());
}

void DerailDetection::Update() {
    if (smoothFollow3D && centerOfMass) centerOfMass->Rotate(Vec3(0, 20.0f * Time::deltaTime, 0));
}

void DerailDetection::OnDisable() {
    CancelInvoke();
    smoothFollow3D = nullptr;
    centerOfMass = nullptr;
}

std::vector<int> DerailDetection::BreakIndices(int count, std::minstd_rand& random) {
    if (count == 2) return {0, 1};
    if (count < 2) return {};
    // Too short for the middle range: the locomotive's pair parts from the rest.
    if (count <= 4) return {2};
    std::uniform_int_distribution<int> pick(2, count - 3);
    std::vector<int> out{pick(random), pick(random)};
    if (out[0] == out[1]) out.pop_back();
    return out;
}

void DerailDetection::BreakConvoy() {
    GameObject* convoy = GameObject::FindWithTag("Convoy");
    if (!convoy) return;
    const auto& vehicles = convoy->transform().Children();
    for (int i : BreakIndices(static_cast<int>(vehicles.size()), BreakRandom()))
        if (auto* joint = vehicles[i]->gameObject().GetComponent<CharacterJoint>()) Object::DestroyImmediate(joint);
}

void DerailDetection::BackToMainMenu() {
    derailed = false;
    Log::Info("BackToMainMenu");
    ConvoySpawner::HideMessagePanels();
    VaroMinimapPause::QuitGame(false);
}

}  // namespace ringline
