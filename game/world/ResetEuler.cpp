#include "game/world/ResetEuler.h"

namespace ringline {

void ResetEuler::Update() {
    const engine::Vec3 e = transform().localEulerAngles();
    if (e.y > 180.0f) transform().SetLocalEulerAngles(e * axisToReset);
}

}  // namespace ringline
