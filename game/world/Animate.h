// A wheel of a mechanism. A master wheel spins about its own x axis at a constant rate and hands its
// world rotation to its slave wheels; every Animate also drags slavePivot onto pivot.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace ringline {

class Animate final : public engine::Behaviour {
    RINGLINE_COMPONENT(Animate)
  public:
    float speed = 0;  // degrees per second
    bool isMasterWheel = false;
    std::vector<engine::Ref<engine::Transform>> listOfSlaves;
    engine::Ref<engine::Transform> pivot;
    engine::Ref<engine::Transform> slavePivot;

    void FixedUpdate() override;
};

}  // namespace ringline
