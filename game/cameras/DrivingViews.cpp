/*
 * Places the main camera for a numbered driving view or for the tunnel. Both paths first collect
 * the camera, its three components and the pivot into a Rig, and change nothing unless all are
 * there. A view then states its clip plane, cab model and follow components itself, because the
 * settings of the previous view are still in force. Fixed views parent the camera to the pivot;
 * the moving ones unparent it and let a component place it.
 */
#include "game/cameras/DrivingViews.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/cameras/CabController.h"
#include "game/cameras/SmoothFollow3D.h"
#include "game/cameras/ViewPortCamera.h"

namespace ringline {

using namespace engine;

namespace {
// Holds raw pointers found afresh for each Apply or ApplyTunnelView and not kept afterwards, so
// none can go stale between two calls.
struct Rig {
    Camera* camera = nullptr;
    Transform* pivot = nullptr;
    SmoothFollow3D* follow = nullptr;
    ViewPortCamera* viewport = nullptr;
    CabController* cab = nullptr;
    bool ok() const { return camera && pivot && follow && viewport && cab; }
};

Rig FindRig() {
    Rig r;
    r.camera = Camera::main();
    if (GameObject* p = GameObject::Find("PivotMenuCameras")) r.pivot = &p->transform();
    if (r.camera) {
        r.follow = r.camera->GetComponent<SmoothFollow3D>();
        r.viewport = r.camera->GetComponent<ViewPortCamera>();
        r.cab = r.camera->GetComponent<CabController>();
    }
    if (!r.ok()) Log::Error("DrivingViews: the main camera's rig or \"PivotMenuCameras\" is missing");
    return r;
}

// `local` is measured in the pivot's axes: {0, 4, -8.5} is 4 up and 8.5 behind, and the camera
// turns with the pivot for as long as it stays its child.
void HangOnPivot(const Rig& r, Vec3 local) {
    r.camera->transform().SetParent(r.pivot, false);
    r.camera->transform().SetLocalRotation(Math::Identity());
    r.camera->transform().SetLocalPosition(local);
}

// The viewport goes off because both components would place the camera. All tuning values are
// passed on each switch, so nothing remains from an earlier chase.
void Follow(const Rig& r, float distance, float height, float heightDamping, float rotationDamping) {
    r.viewport->SetEnabled(false);
    r.follow->SetEnabled(true);
    r.follow->target = r.pivot;
    r.follow->distance = distance;
    r.follow->height = height;
    r.follow->heightDamping = heightDamping;
    r.follow->rotationDamping = rotationDamping;
}
}  // namespace

void DrivingViews::Apply(int view, int indexOfCab) {
    if (view < 0 || view >= COUNT) return;
    const Rig r = FindRig();
    if (!r.ok()) return;
    Transform& cam = r.camera->transform();
    switch (static_cast<CameraView>(view)) {
    case CameraView::camera_smooth_follow_near:
        // A fixed view may have left the camera on the pivot. The chase sets world poses, and a
        // parent would carry the camera along between its updates.
        cam.SetParent(nullptr);
        r.camera->nearClipPlane = 1;
        r.camera->fieldOfView = 60;
        r.cab->HideCab();
        Follow(r, 24, 8, 2, 5);
        break;
    case CameraView::camera_at_front:
        r.camera->nearClipPlane = 1;
        r.camera->fieldOfView = 60;
        r.cab->HideCab();
        r.viewport->SetEnabled(false);
        r.follow->SetEnabled(false);
        HangOnPivot(r, {0, 2, 0});
        break;
    case CameraView::camera_view_port_near:
        cam.SetParent(nullptr);
        r.cab->HideCab();
        r.camera->nearClipPlane = 2;
        r.camera->fieldOfView = 60;
        r.follow->SetEnabled(false);
        r.viewport->SetEnabled(false);
        r.viewport->target = r.pivot;
        // Hung on the pivot just long enough to turn 7.5 up and 15 behind into a world position.
        // Start has to come after this and after the target is set, since it measures the offset
        // between the two.
        HangOnPivot(r, {0, 7.5f, -15});
        cam.SetParent(nullptr);
        // The viewport records its offset to the pivot anew.
        r.camera->gameObject().SendMessage("Start");
        r.viewport->SetEnabled(true);
        break;
    case CameraView::camera_at_cab:
        r.camera->nearClipPlane = 1;
        r.camera->fieldOfView = 60;
        r.viewport->SetEnabled(false);
        r.follow->SetEnabled(false);
        // The same placement as the front view; the cab model is what differs.
        HangOnPivot(r, {0, 2, 0});
        r.cab->ShowCab(indexOfCab);
        break;
    case CameraView::camera_smooth_follow_far:
        cam.SetParent(nullptr);
        r.cab->HideCab();
        r.camera->nearClipPlane = 5;
        r.camera->fieldOfView = 40;
        // These dampings close about a tenth of the height gap and a twentieth of the yaw gap per
        // second, so the far camera swings round very slowly.
        Follow(r, 125, 100, 0.1f, 0.05f);
        break;
    }
}

// Leaves the field of view as it finds it; views 0 and 2, the ones the tunnel trigger replaces,
// both set 60.
void DrivingViews::ApplyTunnelView() {
    const Rig r = FindRig();
    if (!r.ok()) return;
    r.camera->nearClipPlane = 1;
    r.cab->HideCab();
    r.viewport->SetEnabled(false);
    r.follow->SetEnabled(false);
    HangOnPivot(r, {0, 4, -8.5f});
}

// Does not go through FindRig, so the camera is let go even when the pivot or a follow component
// is missing. The follow components keep their state.
void DrivingViews::ReleaseCamera() {
    Camera* cam = Camera::main();
    if (!cam) return;
    cam->transform().SetParent(nullptr);
    if (auto* cab = cam->GetComponent<CabController>()) cab->HideCab();
}

}  // namespace ringline
