#include "game/world/AnimateLookAt.h"

namespace ringline {

void AnimateLookAt::FixedUpdate() {
    if (!pivotLookAt) return;
    if (defaultOne) {
        transform().LookAt(*pivotLookAt);
        return;
    }
    const engine::Vec3 up = pivotLookAt->TransformDirection(transform().forward());
    transform().SetRotation(engine::Math::LookRotation(pivotLookAt->position() - transform().position(), up));
}

}  // namespace ringline
