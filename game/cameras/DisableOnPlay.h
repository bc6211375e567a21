// Deactivates its object before the first frame: things visible while a scene is put together
// (guides, placeholders) are not shown when the game runs.
#pragma once

#include "engine/core/Behaviour.h"

namespace ringline {

class DisableOnPlay : public engine::Behaviour {
    RINGLINE_COMPONENT(DisableOnPlay)
  public:
    void Start() override;
};

}  // namespace ringline
