// Routes pointer input to the UI: the top-most pointer target under the pointer gets press, release,
// click, hover, drag and scroll. The input bridge, tests and the autopilot submit the events.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Subsystem.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

// Events submitted during a frame are dispatched at the start of the next one (or at once with
// ProcessEvents) to the nearest handlers above the hit graphic.
//
// Click rule: a click is sent when the release happens over the object that took the press. Leaving
// it and coming back before the release still clicks. A press that turns into a drag of another
// object (a scroll view behind a button) releases the button at once and never clicks. The release
// always goes to the object that took the press, wherever the pointer is. Each touch is its own pointer.
class EventSystem final : public Subsystem {
  public:
    static EventSystem& Current();

    void Submit(const PointerEvent& e) { pending.push_back(e); }
    void PointerDown(int pointerId, Vec2 position) {
        Submit({PointerEvent::Kind::Down, pointerId, position, {}});
    }
    void PointerMove(int pointerId, Vec2 position) {
        Submit({PointerEvent::Kind::Move, pointerId, position, {}});
    }
    void PointerUp(int pointerId, Vec2 position) {
        Submit({PointerEvent::Kind::Up, pointerId, position, {}});
    }
    void Scroll(int pointerId, Vec2 position, Vec2 delta) {
        Submit({PointerEvent::Kind::Scroll, pointerId, position, delta});
    }
    void Cancel(int pointerId) { Submit({PointerEvent::Kind::Cancel, pointerId, {}, {}}); }

    // Dispatches everything submitted so far.
    void ProcessEvents();

    // Pixels a pressed pointer must travel before a drag begins.
    float dragThreshold = 10.0f;
    // Presses at points where this answers true go to the developer panels instead of the canvases.
    std::function<bool(Vec2)> panelHitTest;
    // Every dispatched input, for listeners such as the developer panels.
    Event<const PointerEvent&>& dispatched() { return dispatchedEvents; }

    // The pointer's state, nullptr for a pointer never seen (a touch that ended is forgotten).
    const PointerEventData* GetPointer(int pointerId) const;
    // Whether the pointer is over a UI pointer target (so the game should not treat it as a world click).
    bool IsPointerOverGameObject(int pointerId = PointerEventData::MOUSE_LEFT) const;

    // Calls the type's handlers on one object; returns whether there was any.
    static bool Execute(GameObject* target, PointerEventType type, PointerEventData& data);
    // The nearest object from start upwards with a live handler of that type.
    static GameObject* GetEventHandler(GameObject* start, PointerEventType type);

    void BeginFrame() override;
    // After the input layer (which submits) and before the behaviours.
    int Order() const override { return 100; }

  private:
    void Dispatch(const PointerEvent& e);
    void Press(PointerEventData& p);
    void Move(PointerEventData& p);
    void Release(PointerEventData& p, bool cancelled);
    void Hover(PointerEventData& p, GameObject* hit);

    std::vector<PointerEvent> pending;
    std::map<int, PointerEventData> pointers;
    Event<const PointerEvent&> dispatchedEvents;
};

}  // namespace engine
