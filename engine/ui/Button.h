// A clickable widget: a press and release over it invoke its click event (template bindings, then
// listeners added by code) while it is interactable. Menus, the demo and adverts use it.
#pragma once

#include "engine/ui/PointerEventData.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable {
    RINGLINE_COMPONENT(Button)
  public:
    Button() = default;
    Button(const Button& o) = default;

    UiEvent<> onClick;

    // What a click does: invokes onClick when the button is interactable.
    void Press();

    bool HandlesPointerEvent(PointerEventType type) const override;
    void OnPointerEvent(PointerEventType type, PointerEventData& data) override;

    RINGLINE_OPERATIONS(Button, RINGLINE_OP(Button, Press))
};

}  // namespace engine
