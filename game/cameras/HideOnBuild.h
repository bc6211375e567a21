// Keeps its object in development builds and deactivates it in release builds (developer overlays
// and test props that players never see).
#pragma once

#include "engine/core/Behaviour.h"

namespace ringline {

class HideOnBuild : public engine::Behaviour {
    RINGLINE_COMPONENT(HideOnBuild)
  public:
    void Awake() override;
};

}  // namespace ringline
