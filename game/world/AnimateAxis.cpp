#include "game/world/AnimateAxis.h"

namespace ringline {

void AnimateAxis::Start() {
    if (!pivot || !slavePivot) return;
    startPosition = global ? pivot->position() : pivot->localPosition();
    slaveStartPosition = global ? slavePivot->position() : slavePivot->localPosition();
}

void AnimateAxis::FixedUpdate() {
    if (!pivot || !slavePivot) return;
    const engine::Vec3 moved = (global ? pivot->position() : pivot->localPosition()) - startPosition;
    const engine::Vec3 target = slaveStartPosition + moved * axisToAnimate;
    if (global)
        slavePivot->SetPosition(target);
    else
        slavePivot->SetLocalPosition(target);
}

}  // namespace ringline
