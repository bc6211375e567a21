// Moves its object round an NPCPath every physics step, forwards or backwards, aiming at the current
// way-point directly or turning towards it smoothly, and waiting where a pause point becomes the target.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Operations.h"
#include "engine/core/Ref.h"
#include "game/world/NPCPath.h"

namespace ringline {

class NPCPathFollow final : public engine::Behaviour {
    RINGLINE_COMPONENT(NPCPathFollow)
    RINGLINE_OPERATIONS(NPCPathFollow, RINGLINE_OP(NPCPathFollow, moveAgain))
  public:
    engine::Ref<NPCPath> npcPath;
    float speed = 0;  // along the object's own forward axis
    bool smooth = false;
    float rotationSpeed = 0;
    bool reverse = false;
    float wayPointArrivedDistance = 0;
    int wayPointIndex = 0;
    bool stopMove = false;

    // Ends a pause; scheduled by name when one begins.
    void moveAgain();

    void Start() override;
    void FixedUpdate() override;

  private:
    int Count() const;
};

}  // namespace ringline
