// Keeps its object aimed at another part of a linkage (a connecting rod at its crank pin). With
// defaultOne off, the up direction comes from the target's own frame, so the rod does not flip over.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace ringline {

class AnimateLookAt final : public engine::Behaviour {
    RINGLINE_COMPONENT(AnimateLookAt)
  public:
    engine::Ref<engine::Transform> pivotLookAt;
    bool defaultOne = true;

    void FixedUpdate() override;
};

}  // namespace ringline
