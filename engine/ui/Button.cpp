#include "engine/ui/Button.h"

namespace engine {

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

bool Button::HandlesPointerEvent(PointerEventType type) const {
    return type == PointerEventType::PointerClick || Selectable::HandlesPointerEvent(type);
}

void Button::OnPointerEvent(PointerEventType type, PointerEventData& data) {
    if (type == PointerEventType::PointerClick) {
        if (data.pointerId == PointerEventData::MOUSE_LEFT || data.isTouch()) Press();
        return;
    }
    Selectable::OnPointerEvent(type, data);
}

}  // namespace engine
