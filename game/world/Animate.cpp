#include "game/world/Animate.h"

#include "engine/core/Time.h"

namespace ringline {

void Animate::FixedUpdate() {
    if (isMasterWheel) {
        transform().Rotate(engine::Math::Right(), -speed * engine::Time::fixedDeltaTime, engine::Space::Self);
        const engine::Quat rotation = transform().rotation();
        for (const auto& slave : listOfSlaves)
            if (slave) slave->SetRotation(rotation);
    }
    if (pivot && slavePivot) slavePivot->SetPosition(pivot->position());
}

}  // namespace ringline
