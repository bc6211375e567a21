// Moves its object and every descendant to one named layer when it is created, so a whole model
// (a cab interior, a preview train) is drawn or culled as one.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class Transform;
}

namespace ringline {

class ChangeChildrenLayer : public engine::Behaviour {
    RINGLINE_COMPONENT(ChangeChildrenLayer)
  public:
    std::string layerName;

    void Awake() override;
    // Depth first; an unknown layer name is refused with an error and changes nothing.
    void PerformChange(engine::Transform& t);
};

}  // namespace ringline
