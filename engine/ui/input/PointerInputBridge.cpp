#include "engine/ui/input/PointerInputBridge.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

void PointerInputBridge::BeginFrame() {
    EventSystem& events = EventSystem::Current();
    for (const Touch& t : Input::touches()) {
        switch (t.phase) {
            case TouchPhase::Began:
                events.PointerDown(t.fingerId, t.position);
                break;
            case TouchPhase::Moved:
                events.PointerMove(t.fingerId, t.position);
                break;
            case TouchPhase::Ended:
                events.PointerUp(t.fingerId, t.position);
                break;
            case TouchPhase::Canceled:
                events.Cancel(t.fingerId);
                break;
            case TouchPhase::Stationary:
                break;
        }
    }
    const int mouse = PointerEventData::MOUSE_LEFT;
    Vec2 m = Input::mousePosition();
    if (!mouseSeen || m != lastMouse) {
        events.PointerMove(mouse, m);
        lastMouse = m;
        mouseSeen = true;
    }
    if (Input::GetMouseButtonDown(0)) events.PointerDown(mouse, m);
    if (Input::GetMouseButtonUp(0)) events.PointerUp(mouse, m);
    if (Vec2 s = Input::mouseScrollDelta(); s != Vec2(0.0f)) events.Scroll(mouse, m, s);
}

}  // namespace engine
