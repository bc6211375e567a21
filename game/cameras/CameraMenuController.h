// The menu's camera tour: the main camera visits four viewpoints around the standing train, drifting
// forward at each. The menu restarts it for every mission shown and stops it on departure.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace ringline {

class CameraMenuController : public engine::Behaviour {
    RINGLINE_COMPONENT(CameraMenuController)
  public:
    float fowardSpeed = 1.0f;
    float fowardMovingTime = 3.0f;
    int cameraIndex = -1;
    float totalMovingTime = 0.0f;
    engine::Ref<engine::Transform> cameraPivotsParent;
    std::vector<engine::Ref<engine::Transform>> listOfCameraPivots = std::vector<engine::Ref<engine::Transform>>(4);
    static inline engine::Ref<CameraMenuController> instance;

    static constexpr float CHANGE_DELAY = 0.05f;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    static void ChangeToNewTrain();
    void PerformChanging();
    void ChangeCamera();
    void MoveFoward();
    static void DisableCameraMenuController();
    static void EnableCameraMenuController();

    RINGLINE_OPERATIONS(CameraMenuController, RINGLINE_OP(CameraMenuController, PerformChanging),
                        RINGLINE_OP(CameraMenuController, ChangeCamera))
};

}  // namespace ringline
