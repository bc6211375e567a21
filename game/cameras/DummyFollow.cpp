/*
 * Copies the target's world position each frame; without a target the object stays put.
 */
#include "game/cameras/DummyFollow.h"

namespace ringline {

void DummyFollow::Update() {
    if (target) transform().SetPosition(target->position());
}

}  // namespace ringline
