// The UI toolkit's event trigger under the name the prop templates use; it adds nothing.
#pragma once

#include "engine/ui/EventTrigger.h"

namespace ringline {

class ObjectEventTrigger final : public engine::EventTrigger {
    RINGLINE_COMPONENT(ObjectEventTrigger)
};

}  // namespace ringline
