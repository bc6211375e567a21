// Answers the HUD's centre-camera button on the locomotive: the main camera's follow component jumps
// straight behind its target instead of swinging round slowly.
#pragma once

#include "engine/core/Behaviour.h"

namespace ringline {

class FollowCameraRecenter : public engine::Behaviour {
    RINGLINE_COMPONENT(FollowCameraRecenter)
  public:
    void OnButtonCenterCameraDown();
    void OnButtonCenterCameraUp() {}
    void OnButtonCenterCameraClick() { OnButtonCenterCameraDown(); }

    RINGLINE_OPERATIONS(FollowCameraRecenter, RINGLINE_OP(FollowCameraRecenter, OnButtonCenterCameraDown),
                        RINGLINE_OP(FollowCameraRecenter, OnButtonCenterCameraUp),
                        RINGLINE_OP(FollowCameraRecenter, OnButtonCenterCameraClick))
};

}  // namespace ringline
