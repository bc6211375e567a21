// One marker of a traffic loop. Followers wait where a pause point becomes their target; the flag that
// a follower has used the pause lives here, so every follower of the path shares it.
#pragma once

#include "engine/core/Behaviour.h"

namespace ringline {

class WayPoint final : public engine::Behaviour {
    RINGLINE_COMPONENT(WayPoint)
  public:
    bool isPausePoint = false;
    float pauseTime = 0;
    bool alreadyStopHere = false;

    // Markers are visible only while authoring.
    void Start() override;
};

}  // namespace ringline
