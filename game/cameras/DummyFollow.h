// Puts its object where the target is every frame, leaving the rotation alone (markers and
// helpers that ride along with a moving object without turning with it).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace ringline {

class DummyFollow : public engine::Behaviour {
    RINGLINE_COMPONENT(DummyFollow)
  public:
    engine::Ref<engine::Transform> target;

    void Update() override;
};

}  // namespace ringline
