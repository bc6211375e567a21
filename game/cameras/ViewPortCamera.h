// Keeps a fixed world offset to its target and looks at it, without turning with it: the camera
// view that watches the train from one side. The view re-runs Start to record a new offset.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace ringline {

class ViewPortCamera : public engine::Behaviour {
    RINGLINE_COMPONENT(ViewPortCamera)
  public:
    engine::Ref<engine::Transform> target;
    engine::Vec3 positionVariation{0};

    void Start() override;
    void Update() override;

    RINGLINE_OPERATIONS(ViewPortCamera, RINGLINE_OP(ViewPortCamera, Start))
};

}  // namespace ringline
