// Implemented by components that react to pointers (buttons, sliders, scroll views, event triggers);
// the event system calls the nearest live one above the hit graphic that handles the event's kind.
#pragma once

namespace engine {

struct PointerEventData;

enum class PointerEventType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    InitializePotentialDrag,
    BeginDrag,
    Drag,
    EndDrag,
    Scroll
};

class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual bool HandlesPointerEvent(PointerEventType type) const = 0;
    virtual void OnPointerEvent(PointerEventType type, PointerEventData& data) = 0;
};

}  // namespace engine
