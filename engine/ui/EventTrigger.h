// Binds pointer events of its object (down, up, click, enter, drag...) to calls: how templates wire
// HUD buttons to the named operations of their components.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/OperationBinding.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiEvent.h"

namespace engine {

using EventTriggerType = PointerEventType;

// It only claims the event kinds it has entries for, so a drag on a trigger with a click entry still
// scrolls the scroll view behind it.
class EventTrigger : public Behaviour, public PointerHandler {
    RINGLINE_COMPONENT(EventTrigger)
  public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        UiEvent<const PointerEventData&> callback;
    };

    EventTrigger() = default;
    EventTrigger(const EventTrigger& o) = default;

    std::vector<Entry> triggers;

    // The entry of that kind, made when missing.
    UiEvent<const PointerEventData&>& On(EventTriggerType type);
    // Shortcut for templates: calls operation on target (a component of any object) for that kind.
    void Bind(EventTriggerType type, Component* target, std::string operation);

    bool HandlesPointerEvent(PointerEventType type) const override;
    void OnPointerEvent(PointerEventType type, PointerEventData& data) override;
};

}  // namespace engine
