#include "engine/ui/EventSystem.h"

#include <exception>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
constexpr double DOUBLE_CLICK_SECONDS = 0.3;

bool Live(Component& c) {
    if (!c.isLive()) return false;
    if (Behaviour* b = c.AsBehaviour()) return b->enabled();
    return true;
}

bool HasHandler(GameObject& go, PointerEventType type) {
    for (const auto& c : go.Components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && Live(*c) && h->HandlesPointerEvent(type))
            return true;
    return false;
}

std::vector<Ref<GameObject>> Chain(GameObject* g) {
    std::vector<Ref<GameObject>> out;
    for (Transform* t = g ? &g->transform() : nullptr; t; t = t->parent()) out.emplace_back(&t->gameObject());
    return out;
}
}  // namespace

EventSystem& EventSystem::Current() {
    return World::Current().Get<EventSystem>();
}

bool EventSystem::Execute(GameObject* target, PointerEventType type, PointerEventData& data) {
    if (!target) return false;
    std::vector<Ref<Component>> handlers;
    for (const auto& c : target->Components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && Live(*c) && h->HandlesPointerEvent(type))
            handlers.emplace_back(c.get());
    for (auto& ref : handlers) {
        // An earlier handler may have destroyed or disabled this one.
        if (!ref || !Live(*ref)) continue;
        try {
            dynamic_cast<PointerHandler*>(ref.get())->OnPointerEvent(type, data);
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
    return !handlers.empty();
}

GameObject* EventSystem::GetEventHandler(GameObject* start, PointerEventType type) {
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent())
        if (HasHandler(t->gameObject(), type)) return &t->gameObject();
    return nullptr;
}

void EventSystem::BeginFrame() {
    if (!pending.empty()) ProcessEvents();
}

void EventSystem::ProcessEvents() {
    if (pending.empty()) return;
    // Hit tests need this frame's rectangles.
    UiSystem::Current().UpdateLayout();
    std::vector<PointerEvent> events;
    events.swap(pending);
    for (const auto& e : events) Dispatch(e);
}

const PointerEventData* EventSystem::GetPointer(int pointerId) const {
    auto it = pointers.find(pointerId);
    return it == pointers.end() ? nullptr : &it->second;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* p = GetPointer(pointerId);
    return p && UiRaycaster::RaycastTop(p->position) != nullptr;
}

void EventSystem::Dispatch(const PointerEvent& e) {
    dispatchedEvents.Raise(e);
    auto [it, fresh] = pointers.try_emplace(e.pointerId);
    PointerEventData& p = it->second;
    p.pointerId = e.pointerId;
    if (e.kind != PointerEvent::Kind::Cancel) {
        p.delta = fresh ? Vec2(0.0f) : e.position - p.position;
        p.position = e.position;
    }
    switch (e.kind) {
        case PointerEvent::Kind::Down:
            if (p.pressed) Release(p, true);
            Press(p);
            break;
        case PointerEvent::Kind::Move:
            Move(p);
            break;
        case PointerEvent::Kind::Up:
            Release(p, false);
            break;
        case PointerEvent::Kind::Cancel:
            Release(p, true);
            break;
        case PointerEvent::Kind::Scroll:
            if (!p.capturedByPanel && !(panelHitTest && panelHitTest(p.position))) {
                p.scrollDelta = e.scrollDelta;
                Execute(GetEventHandler(UiRaycaster::RaycastTop(p.position), PointerEventType::Scroll),
                        PointerEventType::Scroll, p);
                p.scrollDelta = Vec2(0.0f);
            }
            break;
    }
    // A lifted finger has no hover state to keep.
    if (p.isTouch() && !p.pressed) pointers.erase(e.pointerId);
}

void EventSystem::Hover(PointerEventData& p, GameObject* hit) {
    if (p.pointerEnter.get() == hit) return;
    std::vector<Ref<GameObject>> before = Chain(p.pointerEnter.get());
    std::vector<Ref<GameObject>> after = Chain(hit);
    GameObject* common = nullptr;
    for (auto& a : after) {
        for (auto& b : before)
            if (a.get() == b.get()) common = a.get();
        if (common) break;
    }
    for (auto& b : before) {
        if (b.get() == common) break;
        if (b) Execute(b.get(), PointerEventType::PointerExit, p);
    }
    p.pointerEnter = hit;
    for (auto& a : after) {
        if (a.get() == common) break;
        if (a) Execute(a.get(), PointerEventType::PointerEnter, p);
    }
}

void EventSystem::Press(PointerEventData& p) {
    p.pressed = true;
    p.dragging = false;
    p.pressPosition = p.position;
    if (panelHitTest && panelHitTest(p.position)) {
        p.capturedByPanel = true;
        Hover(p, nullptr);
        return;
    }
    // Refs: a handler may destroy what the pointer is over.
    Ref<GameObject> hit = UiRaycaster::RaycastTop(p.position);
    Hover(p, hit.get());
    p.eligibleForClick = true;
    Ref<GameObject> pressed = GetEventHandler(hit.get(), PointerEventType::PointerDown);
    Execute(pressed.get(), PointerEventType::PointerDown, p);
    if (!pressed) pressed = GetEventHandler(hit.get(), PointerEventType::PointerClick);
    double now = Time::unscaledTime;
    if (pressed && pressed.get() == p.lastPress.get() && now - p.clickTime < DOUBLE_CLICK_SECONDS)
        ++p.clickCount;
    else
        p.clickCount = 1;
    p.clickTime = now;
    p.pointerPress = pressed.get();
    p.lastPress = pressed.get();
    p.rawPointerPress = hit.get();
    p.pointerDrag = GetEventHandler(hit.get(), PointerEventType::Drag);
    if (p.pointerDrag) Execute(p.pointerDrag.get(), PointerEventType::InitializePotentialDrag, p);
}

void EventSystem::Move(PointerEventData& p) {
    if (p.capturedByPanel) return;
    if (!p.pressed && panelHitTest && panelHitTest(p.position)) {
        Hover(p, nullptr);
        return;
    }
    // A touch only exists while it is down; the mouse hovers.
    if (!p.pressed && p.isTouch()) return;
    Hover(p, UiRaycaster::RaycastTop(p.position));
    if (!p.pressed || !p.pointerDrag) return;
    if (!p.dragging && glm::length(p.position - p.pressPosition) >= dragThreshold) {
        Execute(p.pointerDrag.get(), PointerEventType::BeginDrag, p);
        p.dragging = true;
        if (p.pointerPress && p.pointerPress.get() != p.pointerDrag.get()) {
            Execute(p.pointerPress.get(), PointerEventType::PointerUp, p);
            p.eligibleForClick = false;
            p.pointerPress = nullptr;
            p.rawPointerPress = nullptr;
        }
    }
    if (p.dragging && p.pointerDrag) Execute(p.pointerDrag.get(), PointerEventType::Drag, p);
}

void EventSystem::Release(PointerEventData& p, bool cancelled) {
    if (!p.pressed) return;
    p.pressed = false;
    if (p.capturedByPanel) {
        p.capturedByPanel = false;
        return;
    }
    Ref<GameObject> hit = cancelled ? nullptr : UiRaycaster::RaycastTop(p.position);
    Ref<GameObject> clickTarget = GetEventHandler(hit.get(), PointerEventType::PointerClick);
    Ref<GameObject> pressed = p.pointerPress;
    if (pressed) Execute(pressed.get(), PointerEventType::PointerUp, p);
    if (!cancelled && pressed && p.eligibleForClick && pressed.get() == clickTarget.get())
        Execute(pressed.get(), PointerEventType::PointerClick, p);
    if (p.dragging && p.pointerDrag) Execute(p.pointerDrag.get(), PointerEventType::EndDrag, p);
    p.eligibleForClick = false;
    p.dragging = false;
    p.pointerPress = nullptr;
    p.rawPointerPress = nullptr;
    p.pointerDrag = nullptr;
    Hover(p, p.isTouch() ? nullptr : hit.get());
}

}  // namespace engine
