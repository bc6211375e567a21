// Plants the ground's painted trees as objects when it starts: by then the scene build has ended and
// the tree tool's rays meet the ground-kind objects. Hands their renderers to the view-distance budget.
#pragma once

#include <vector>

#include "content/world/Ground.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace content {

class LightAndTreeBudget;

class GroundTreePlanter final : public engine::Behaviour {
    RINGLINE_COMPONENT(GroundTreePlanter)
  public:
    GroundTrees trees;
    engine::Ref<LightAndTreeBudget> budget;
    // The trees planted, once started.
    std::vector<engine::MeshRenderer*> planted;

    void Start() override;
};

}  // namespace content
