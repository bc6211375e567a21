#include "engine/ui/EventTrigger.h"

namespace engine {

UiEvent<const PointerEventData&>& EventTrigger::On(EventTriggerType type) {
    for (auto& e : triggers)
        if (e.eventID == type) return e.callback;
    triggers.push_back({type, {}});
    return triggers.back().callback;
}

void EventTrigger::Bind(EventTriggerType type, Component* target, std::string operation) {
    On(type).AddBinding(OperationBinding::ToComponent(target, std::move(operation)));
}

bool EventTrigger::HandlesPointerEvent(PointerEventType type) const {
    for (const auto& e : triggers)
        if (e.eventID == type) return true;
    return false;
}

void EventTrigger::OnPointerEvent(PointerEventType type, PointerEventData& data) {
    // By index: a call may add entries.
    for (std::size_t i = 0; i < triggers.size(); ++i)
        if (triggers[i].eventID == type) triggers[i].callback.Invoke(data);
}

}  // namespace engine
