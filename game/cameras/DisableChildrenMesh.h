// Switches off every mesh renderer of its object and its descendants when it is created: helper
// geometry that is needed while authoring (markers, volumes) but not drawn in the game.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class Transform;
}

namespace ringline {

class DisableChildrenMesh : public engine::Behaviour {
    RINGLINE_COMPONENT(DisableChildrenMesh)
  public:
    void Awake() override;
    void PerformDisable(engine::Transform& t);
};

}  // namespace ringline
