/*
 * Deactivates the whole object from Start, not just this component.
 */
#include "game/cameras/DisableOnPlay.h"

#include "engine/core/GameObject.h"

namespace ringline {

void DisableOnPlay::Start() { gameObject().SetActive(false); }

}  // namespace ringline
