/*
 * Start stores the world vector from the target to this object and Update adds it to the target's
 * position, so after moving the object or changing the target Start has to run again.
 */
#include "game/cameras/ViewPortCamera.h"

#include "engine/core/Log.h"

namespace ringline {

using namespace engine;

void ViewPortCamera::Start() {
    if (!target) {
        Log::Error("ViewPortCamera on '" + name() + "' has no target");
        return;
    }
    positionVariation = transform().position() - target->position();
}

void ViewPortCamera::Update() {
    if (!target) return;
    transform().SetPosition(positionVariation + target->position());
    transform().LookAt(target->position());
}

}  // namespace ringline
