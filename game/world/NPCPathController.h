// Marks the object that holds a scene's traffic paths; it has no fields or behaviour of its own.
#pragma once

#include "engine/core/Component.h"

namespace ringline {

class NPCPathController final : public engine::Component {
    RINGLINE_COMPONENT(NPCPathController)
};

}  // namespace ringline
