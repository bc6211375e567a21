#include "game/session/StopStationSignController.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/cameras/DrivingViews.h"
#include "game/cameras/SmoothFollow3D.h"
#include "game/cameras/ViewPortCamera.h"
#include "game/locomotive/TrainEngine.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/VaroMinimapPause.h"
#include "game/session/ConvoySpawner.h"
#include "game/session/DerailDetection.h"
#include "game/session/StopGrade.h"

namespace ringline {

using namespace engine;

namespace {
Text* PanelText(GameObject& panel) {
    if (panel.transform().childCount() == 0) return nullptr;
    return panel.transform().GetChild(0)->gameObject().GetComponent<Text>();
}

void SetPanelShown(GameObject& panel, bool shown) {
    if (auto* image = panel.GetComponent<Image>()) image->SetEnabled(shown);
    if (Text* text = PanelText(panel)) text->SetEnabled(shown);
}
}  // namespace

void StopStationSignController::Start() { currentMeshRenderer = GetComponent<MeshRenderer>(); }

void StopStationSignController::Update() {
    if (levelFinished) {
        if (smoothFollow3D && centerOfMass) centerOfMass->Rotate(Vec3(0, 20.0f * Time::deltaTime, 0));
        return;
    }
    StatusMonitor();
}

bool StopStationSignController::RunIsDriven() const {
    return MainMenuController::gameStatus == GameStatus::game_play && !DerailDetection::derailed &&
           TrainEngine::gameHUD && TrainEngine::gameHUD->activeInHierarchy();
}

void StopStationSignController::OnTriggerEnter(Collider& other) {
    if (!currentMeshRenderer || !currentMeshRenderer->enabled() || !other.CompareTag("Locomotive")) return;
    locomotiveStatus = LocomotiveStatus::moving;
    Transform* parent = other.transform().parent();
    locomotive = parent ? &parent->gameObject() : &other.gameObject();
}

void StopStationSignController::OnTriggerExit(Collider& other) {
    if (!other.CompareTag("Locomotive")) return;
    locomotiveStatus = LocomotiveStatus::idle;
    HidePanel("RedPanel");
    HidePanel("YellowPanel");
    CancelInvoke("DepartureCountDown");
    HidePanel("GreenPanel");
}

void StopStationSignController::StatusMonitor() {
    if (locomotiveStatus == LocomotiveStatus::idle || locomotiveStatus == LocomotiveStatus::waiting) return;
    if (!locomotive) {
        locomotiveStatus = LocomotiveStatus::idle;
        return;
    }
    // A derailed or finished run is over for every stop point, not only the one that ended it.
    if (!RunIsDriven()) return;
    if (locomotiveStatus == LocomotiveStatus::moving) {
        auto* body = locomotive->GetComponent<RigidBody>();
        if (body && glm::length(body->velocity()) < STAND_STILL_SPEED) locomotiveStatus = LocomotiveStatus::stoped;
        return;
    }
    auto* engine = locomotive->GetComponent<TrainEngine>();
    if (engine && engine->safeBrakeIsOn) {
        HidePanelInUse();
        locomotiveStatus = LocomotiveStatus::waiting;
        ShowPanel("YellowPanel");
        currentDepartureTime = fullDepartureTime;
        InvokeRepeating("DepartureCountDown", 1.0f, 1.0f);
    } else {
        ShowPanel("RedPanel");
        if (infoPanelText) infoPanelText->text = TEXT_SAFE_BRAKE;
    }
}

void StopStationSignController::DepartureCountDown() {
    if (!RunIsDriven() || !locomotive) {
        CancelInvoke("DepartureCountDown");
        locomotiveStatus = LocomotiveStatus::idle;
        return;
    }
    const int t = currentDepartureTime;
    currentDepartureTime = t - 1;
    if (t == 1) {
        HidePanelInUse();
        locomotiveStatus = LocomotiveStatus::idle;
        CancelInvoke("DepartureCountDown");
        stopOffset = StopGrade::OffsetAlong(transform(), locomotive->transform().position());
        ShowPanel("GreenPanel");
        if (infoPanelText)
            infoPanelText->text = std::string(TEXT_GRANTED) + "\n" + StopGrade::Describe(stopOffset);
        Invoke("HideDepartureAutorized", HIDE_GRANT_DELAY);
        HideStopPoint();
        CheckEndLevel();
    } else if (infoPanelText) {
        infoPanelText->text = "Departure in\n" + std::to_string(currentDepartureTime) + " seconds";
    }
}

void StopStationSignController::HideDepartureAutorized() { HidePanelInUse(); }

void StopStationSignController::HideStopPoint() {
    if (auto* own = GetComponent<MeshRenderer>()) own->SetEnabled(false);
    for (Transform* child : transform().Children()) {
        if (auto* r = child->gameObject().GetComponent<MeshRenderer>())
            r->SetEnabled(false);
        else if (auto* light = child->gameObject().GetComponent<Light>())
            light->SetEnabled(false);
    }
}

void StopStationSignController::CheckEndLevel() {
    if (Transform* container = transform().parent()) {
        for (Transform* p : container->Children()) {
            if (!p->gameObject().activeSelf() || p->childCount() == 0) continue;
            auto* first = p->GetChild(0)->gameObject().GetComponent<MeshRenderer>();
            if (first && first->enabled()) return;
        }
    }
    levelFinished = true;
    if (TrainEngine::gameHUD) TrainEngine::gameHUD->SetActive(false);
    TrainEngine* engine = GameObject::FindObjectOfType<TrainEngine>();
    if (engine) {
        engine->SetEnabled(false);
        if (engine->centerOfMass) centerOfMass = &engine->centerOfMass->transform();
        else if (Transform* c = engine->transform().Find("CenterOfMass")) centerOfMass = c;
    }
    if (Camera* cam = Camera::main()) {
        cam->transform().SetParent(nullptr);
        cam->nearClipPlane = 3;
        DrivingViews::ReleaseCamera();
        if (auto* v = cam->GetComponent<ViewPortCamera>()) v->SetEnabled(false);
        if (auto* f = cam->GetComponent<SmoothFollow3D>()) {
            f->SetEnabled(true);
            f->target = centerOfMass;
            f->distance = 75;
            f->height = 75;
            smoothFollow3D = f;
        }
    }
    ConvoySpawner::ShowMissionCompleted();
    Invoke("BackToMainMenu", BACK_TO_MENU_DELAY);
}

void StopStationSignController::BackToMainMenu() {
    Log::Info("BackToMainMenu");
    ResetStop();
    ConvoySpawner::HideMessagePanels();
    VaroMinimapPause::QuitGame(true);
}

void StopStationSignController::ResetStop() {
    locomotiveStatus = LocomotiveStatus::idle;
    levelFinished = false;
    CancelInvoke("HideDepartureAutorized");
    CancelInvoke("DepartureCountDown");
    locomotive = nullptr;
    centerOfMass = nullptr;
    smoothFollow3D = nullptr;
}

void StopStationSignController::OnDisable() {
    CancelInvoke();
    ResetStop();
    HidePanelInUse();
    infoPanel = nullptr;
    infoPanelText = nullptr;
}

void StopStationSignController::ShowPanel(const char* name) {
    GameObject* panel = GameObject::Find(name);
    if (!panel) {
        Log::Error(std::string("StopStationSignController: the HUD has no \"") + name + "\"");
        return;
    }
    SetPanelShown(*panel, true);
    infoPanel = panel;
    infoPanelText = PanelText(*panel);
}

void StopStationSignController::HidePanel(const char* name) {
    if (GameObject* panel = GameObject::Find(name)) SetPanelShown(*panel, false);
}

void StopStationSignController::HidePanelInUse() {
    if (infoPanel) SetPanelShown(*infoPanel, false);
}

}  // namespace ringline
