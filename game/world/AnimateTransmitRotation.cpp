#include "game/world/AnimateTransmitRotation.h"

namespace ringline {

void AnimateTransmitRotation::FixedUpdate() {
    if (pivot && slavePivot) slavePivot->SetEulerAngles(pivot->eulerAngles());
}

}  // namespace ringline
