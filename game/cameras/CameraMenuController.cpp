/*
 * Cycles the main camera through four pivots found by name and pushes it along its own view
 * direction between cuts. ChangeToNewTrain schedules PerformChanging, which looks the pivots up
 * afresh and cuts to the first. From then on Update drives MoveFoward, which calls ChangeCamera
 * whenever the time of a leg is used up. The static functions reach the component through
 * `instance`, which Awake sets.
 */
#include "game/cameras/CameraMenuController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "game/cameras/SmoothFollow3D.h"
#include "game/cameras/ViewPortCamera.h"
#include "game/locomotive/DevicePlatform.h"
#include "game/locomotive/TrainEngine.h"

namespace ringline {

using namespace engine;

void CameraMenuController::Awake() { instance = this; }

void CameraMenuController::OnDestroy() {
    // Another object may have taken `instance` over in its own Awake; the test keeps that entry in
    // place.
    if (instance.get() == this) instance = nullptr;
}

void CameraMenuController::ChangeToNewTrain() {
    if (instance) instance->Invoke("PerformChanging", CHANGE_DELAY);
}

void CameraMenuController::PerformChanging() {
    for (int i = 0; i < 4; ++i) {
        GameObject* p = GameObject::Find("PivotCamera" + std::to_string(i));
        if (!p) Log::Error("CameraMenuController: no \"PivotCamera" + std::to_string(i) + "\"");
        // The list is public and may hold another number of entries. Four slots make the write
        // below valid and put the wrap in ChangeCamera after index 3.
        listOfCameraPivots.resize(4);
        listOfCameraPivots[i] = p ? &p->transform() : nullptr;
    }
    // ChangeCamera steps the index before it cuts, so -1 makes pivot 0 the first stop.
    cameraIndex = -1;
    ChangeCamera();
}

void CameraMenuController::ChangeCamera() {
    Camera* cam = Camera::main();
    const bool mobile = DevicePlatform::IsMobile();
    RenderSettings::fogStartDistance = mobile ? 310.0f : 1500.0f;
    RenderSettings::fogEndDistance = mobile ? 350.0f : 2000.0f;
    if (cam) cam->farClipPlane = mobile ? 350.0f : 2000.0f;
    cameraIndex += 1;
    totalMovingTime = 0;
    // With four pivots the index runs 0, 1, 2, 3, and the next step to 4 becomes 0.
    if (cameraIndex == static_cast<int>(listOfCameraPivots.size())) cameraIndex = 0;
    if (!cam) return;
    cam->nearClipPlane = 1;
    // An empty slot skips the cut: the camera stays where the last leg ended and drifts on from
    // there.
    if (cameraIndex >= 0 && cameraIndex < static_cast<int>(listOfCameraPivots.size()) &&
        listOfCameraPivots[cameraIndex]) {
        // Both components place the camera themselves while they have a target, so left running
        // they would overwrite the pivot's pose and the drift.
        if (auto* v = cam->GetComponent<ViewPortCamera>()) v->SetEnabled(false);
        if (auto* f = cam->GetComponent<SmoothFollow3D>()) f->SetEnabled(false);
        const Transform& p = *listOfCameraPivots[cameraIndex];
        cam->transform().SetPositionAndRotation(p.position(), p.rotation());
    }
    // Replaces the 1 set above for the second stop; the next change puts it back.
    if (cameraIndex == 1) cam->nearClipPlane = 4.5f;
}

void CameraMenuController::Update() {
    if (cameraIndex >= 0 && cameraIndex <= 3) MoveFoward();
}

void CameraMenuController::MoveFoward() {
    // At the defaults a leg lasts 3 seconds: about 180 steps of one unit at 60 frames a second,
    // about 90 at 30.
    if (totalMovingTime < fowardMovingTime) {
        if (Camera* cam = Camera::main()) {
            Transform& t = cam->transform();
            // Per frame by design: the tour's pace follows the frame rate.
            t.SetPosition(t.position() + t.forward() * fowardSpeed);
        }
    } else {
        ChangeCamera();
    }
    totalMovingTime += Time::deltaTime;
}

void CameraMenuController::DisableCameraMenuController() {
    if (instance) instance->SetEnabled(false);
    if (TrainEngine::instance) {
        TrainEngine::instance->cameraIndex = -1;
        TrainEngine::instance->OnButtonChangeCameraDown();
    }
}

void CameraMenuController::EnableCameraMenuController() {
    if (instance) instance->SetEnabled(true);
}

}  // namespace ringline
