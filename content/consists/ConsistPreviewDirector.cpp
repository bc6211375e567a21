/*
 * Waits in Update for a started locomotive, then runs Apply a single time. Apply sets the camera
 * first, then the HUD and lights, and last the brake and throttle. The public fields are read only
 * at that moment, so they must be filled in before the locomotive has started.
 */
#include "content/consists/ConsistPreviewDirector.h"

#include "content/consists/ConsistBuilder.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "game/cameras/SmoothFollow3D.h"
#include "game/cameras/ViewPortCamera.h"
#include "game/locomotive/TrainEngine.h"
#include "game/menus/MainMenuController.h"

namespace content {

using namespace engine;
using ringline::TrainEngine;

void ConsistPreviewDirector::Update() {
    // The locomotive builds its HUD in its own Start; act on the frame after.
    if (!applied && TrainEngine::instance && TrainEngine::instance->started()) Apply();
}

void ConsistPreviewDirector::Apply() {
    // Set before the camera check, so a scene with no main camera is not tried again, and its HUD,
    // lights and throttle are left alone too.
    applied = true;
    TrainEngine& loco = *TrainEngine::instance;
    Camera* cam = Camera::main();
    if (!cam) return;
    Transform* pivot = loco.transform().Find(ConsistBuilder::PIVOT);
    auto* follow = cam->GetComponent<ringline::SmoothFollow3D>();
    auto* viewport = cam->GetComponent<ringline::ViewPortCamera>();
    Transform& c = cam->transform();
    // Both scripts are switched off before a view is chosen, and the views that need one switch it
    // back on. They must be on the main camera, where ConsistPreviewScene puts them.
    follow->SetEnabled(false);
    viewport->SetEnabled(false);
    cam->nearClipPlane = 1;
    cam->fieldOfView = 60;
    if (view == "cab" || view == "front") {
        c.SetParent(pivot, false);
        c.SetLocalPosition({0, 2, 0});
        c.SetLocalRotation(Math::Identity());
        cam->nearClipPlane = 0.1f;
        // The cabs keep the order CabInteriors::Build returned them in; an index outside the list
        // shows none.
        if (view == "cab" && loco.indexOfCab >= 0 && loco.indexOfCab < static_cast<int>(cabs.size()))
            cabs[static_cast<std::size_t>(loco.indexOfCab)]->SetActive(true);
    } else if (view.rfind("tour", 0) == 0) {
        // The menu tour's viewpoint as the camera takes it, before it glides forward.
        if (Transform* p = loco.transform().Find("PivotCamera" + view.substr(4))) {
            // "tour2" looks up "PivotCamera2"; a suffix with no such object leaves the camera
            // where it was.
            c.SetParent(nullptr);
            c.SetPositionAndRotation(p->position(), p->rotation());
            cam->nearClipPlane = view == "tour1" ? 4.5f : 1.0f;
        }
    } else if (view == "side" || view == "near") {
        // "near" looks at the running gear from beside the front bogie.
        viewport->target = view == "near" ? &loco.transform() : pivot;
        c.SetParent(nullptr);
        c.SetPosition(view == "near" ? loco.transform().TransformPoint({-6, 1.4f, 4})
                                     : pivot->TransformPoint({-13, 3.5f, 15}));
        viewport->Start();
        viewport->SetEnabled(true);
    } else {
        // A view name not matched above lands here, a misspelt one included, and gives the outside
        // view unless it is "far".
        const bool far = view == "far";
        follow->target = pivot;
        follow->distance = far ? 125.0f : 24.0f;
        follow->height = far ? 100.0f : 8.0f;
        follow->heightDamping = far ? 0.1f : 2.0f;
        follow->rotationDamping = far ? 0.05f : 5.0f;
        cam->fieldOfView = far ? 40.0f : 60.0f;
        follow->SetEnabled(true);
        follow->SnapBehindTarget();
    }
    if (TrainEngine::gameHUD && hud) TrainEngine::gameHUD->SetActive(true);
    if (lights) loco.SendMessage("OnButtonLightClick");
    // Zero leaves the safe brake and the game status as they are.
    if (throttle != 0.0f) {
        ringline::MainMenuController::gameStatus = ringline::GameStatus::game_play;
        // Through the HUD's button when it is shown, so the button shows the released brake too.
        Transform* button = TrainEngine::gameHUD ? TrainEngine::gameHUD->transform().Find("HUD/ButtonSafeBrake") : nullptr;
        if (loco.safeBrakeIsOn) {
            if (hud && button)
                button->gameObject().SendMessage("OnClick");
            else
                loco.OnButtonSafeBrakeClick();
        }
        if (loco.sliderThrottle) loco.sliderThrottle->SetValue(throttle);
    }
}

}  // namespace content
