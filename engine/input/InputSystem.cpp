#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
float Largest(float a, float b) {
    return std::fabs(b) > std::fabs(a) ? b : a;
}
}  // namespace

InputSystem::InputSystem() {
    if (auto shipped = InputMap::LoadShipped()) inputMap = std::move(*shipped);
}

void InputSystem::SetMap(InputMap map) {
    inputMap = std::move(map);
    axisStates.clear();
    reportedUnknown.clear();
}

InputSystem::ControlState* InputSystem::State(Control c) {
    return const_cast<ControlState*>(static_cast<const InputSystem*>(this)->State(c));
}

const InputSystem::ControlState* InputSystem::State(Control c) const {
    switch (c.device) {
        case Control::Device::Keyboard:
            return c.code >= 0 && c.code < KEY_CODE_COUNT ? &keys[c.code] : nullptr;
        case Control::Device::Mouse:
            return c.code >= 0 && c.code < MOUSE_BUTTON_COUNT ? &mouseButtons[c.code] : nullptr;
        case Control::Device::Gamepad:
            return c.code >= 0 && c.code < GAMEPAD_BUTTON_COUNT ? &padButtons[c.code] : nullptr;
    }
    return nullptr;
}

void InputSystem::QueueControl(Control control, bool pressed) {
    if (!State(control)) return;
    Event e;
    e.kind = Event::Kind::Control;
    e.control = control;
    e.pressed = pressed;
    pending.push_back(std::move(e));
}

void InputSystem::QueueMousePosition(Vec2 position) {
    Event e;
    e.kind = Event::Kind::Mouse;
    e.vector = position;
    pending.push_back(std::move(e));
}

void InputSystem::QueueScroll(Vec2 delta) {
    Event e;
    e.kind = Event::Kind::Scroll;
    e.vector = delta;
    pending.push_back(std::move(e));
}

void InputSystem::QueueTouch(int fingerId, TouchPhase phase, Vec2 position) {
    Event e;
    e.kind = Event::Kind::Touch;
    e.finger = fingerId;
    e.phase = phase;
    e.vector = position;
    pending.push_back(std::move(e));
}

void InputSystem::QueueGamepadAxis(GamepadAxis axis, float value) {
    const int index = static_cast<int>(axis);
    if (index < 0 || index >= GAMEPAD_AXIS_COUNT) return;
    Event e;
    e.kind = Event::Kind::Pad;
    e.padAxis = index;
    e.value = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
    pending.push_back(std::move(e));
}

void InputSystem::QueueAxis(std::string name, float value) {
    Event e;
    e.kind = Event::Kind::Axis;
    e.axisName = std::move(name);
    e.value = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
    pending.push_back(std::move(e));
}

void InputSystem::BeginFrame() {
    for (auto& s : keys) s.pressed = s.released = false;
    for (auto& s : mouseButtons) s.pressed = s.released = false;
    for (auto& s : padButtons) s.pressed = s.released = false;
    scroll = Vec2(0.0f);

    std::vector<Event> events = std::move(pending);
    pending.clear();
    std::vector<Event> touchEvents;
    for (Event& e : events) {
        switch (e.kind) {
            case Event::Kind::Control: {
                ControlState& s = *State(e.control);
                if (e.pressed && !s.held) s.pressed = true;
                if (!e.pressed && s.held) s.released = true;
                s.held = e.pressed;
                break;
            }
            case Event::Kind::Mouse:
                mouse = e.vector;
                break;
            case Event::Kind::Scroll:
                scroll += e.vector;
                break;
            case Event::Kind::Touch:
                touchEvents.push_back(std::move(e));
                break;
            case Event::Kind::Pad:
                pad[e.padAxis] = e.value;
                break;
            case Event::Kind::Axis:
                if (e.value == 0.0f)
                    injectedAxes.erase(e.axisName);
                else
                    injectedAxes[e.axisName] = e.value;
                break;
        }
    }
    ApplyTouches(touchEvents);
    UpdateAxes(Time::unscaledDeltaTime);
}

void InputSystem::ApplyTouches(std::vector<Event>& events) {
    // Fingers lifted last frame are gone; the rest stand still unless they move now.
    std::erase_if(touchList, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touchList) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0.0f);
    }
    for (Event& e : events) {
        auto it = std::find_if(touchList.begin(), touchList.end(),
                               [&](const Touch& t) { return t.fingerId == e.finger; });
        if (e.phase == TouchPhase::Began) {
            if (it != touchList.end()) continue;
            touchList.push_back(Touch{e.finger, e.vector, Vec2(0.0f), TouchPhase::Began});
            continue;
        }
        if (it == touchList.end()) continue;
        // A finger that touched and lifted within one frame is seen beginning now and ending next frame.
        if (it->phase == TouchPhase::Began &&
            (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled)) {
            pending.push_back(std::move(e));
            continue;
        }
        it->deltaPosition += e.vector - it->position;
        it->position = e.vector;
        if (e.phase == TouchPhase::Moved || e.phase == TouchPhase::Stationary) {
            if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
        } else {
            it->phase = e.phase;
        }
    }
}

float InputSystem::KeyboardRaw(const AxisDefinition& a) const {
    auto any = [&](const std::vector<Control>& list) {
        return std::any_of(list.begin(), list.end(), [&](Control c) { return Held(c); });
    };
    const bool up = any(a.positive), down = any(a.negative);
    return up == down ? 0.0f : (up ? 1.0f : -1.0f);
}

float InputSystem::AnalogValue(const AxisDefinition& a) const {
    float best = 0.0f;
    for (const AnalogBinding& b : a.analog) {
        float v = pad[static_cast<int>(b.axis)];
        if (b.invert) v = -v;
        const float m = std::fabs(v);
        v = m < b.dead ? 0.0f : std::copysign((m - b.dead) / (1.0f - b.dead), v);
        best = Largest(best, v);
    }
    return best;
}

float InputSystem::Injected(std::string_view name) const {
    auto it = injectedAxes.find(name);
    return it == injectedAxes.end() ? 0.0f : it->second;
}

void InputSystem::UpdateAxes(float dt) {
    for (const AxisDefinition& a : inputMap.axes()) {
        AxisState& s = axisStates[a.name];
        const float target = KeyboardRaw(a);
        if (a.instant) {
            s.smoothed = target;
        } else if (target != 0.0f) {
            if (a.snap && s.smoothed * target < 0.0f) s.smoothed = 0.0f;
            s.smoothed = Math::MoveTowards(s.smoothed, target, a.sensitivity * dt);
        } else {
            s.smoothed = Math::MoveTowards(s.smoothed, 0.0f, a.gravity * dt);
        }
    }
}

bool InputSystem::Held(Control c) const {
    const ControlState* s = State(c);
    return s && s->held;
}

bool InputSystem::Pressed(Control c) const {
    const ControlState* s = State(c);
    return s && s->pressed;
}

bool InputSystem::Released(Control c) const {
    const ControlState* s = State(c);
    return s && s->released;
}

bool InputSystem::AnyHeld() const {
    auto held = [](const ControlState& s) { return s.held; };
    return std::any_of(keys.begin(), keys.end(), held) ||
           std::any_of(mouseButtons.begin(), mouseButtons.end(), held) ||
           std::any_of(padButtons.begin(), padButtons.end(), held);
}

bool InputSystem::AnyPressed() const {
    auto pressed = [](const ControlState& s) { return s.pressed; };
    return std::any_of(keys.begin(), keys.end(), pressed) ||
           std::any_of(mouseButtons.begin(), mouseButtons.end(), pressed) ||
           std::any_of(padButtons.begin(), padButtons.end(), pressed);
}

const AxisDefinition* InputSystem::Definition(std::string_view name) {
    const AxisDefinition* a = inputMap.Find(name);
    if (!a && reportedUnknown.emplace(name).second)
        Log::Error("Input axis '" + std::string(name) + "' is not set up");
    return a;
}

float InputSystem::Axis(std::string_view name) {
    const AxisDefinition* a = Definition(name);
    if (!a) return 0.0f;
    auto it = axisStates.find(name);
    const float keyboard = it == axisStates.end() ? 0.0f : it->second.smoothed;
    return Largest(Largest(keyboard, AnalogValue(*a)), Injected(name));
}

float InputSystem::AxisRaw(std::string_view name) {
    const AxisDefinition* a = Definition(name);
    if (!a) return 0.0f;
    return Largest(Largest(KeyboardRaw(*a), AnalogValue(*a)), Injected(name));
}

bool InputSystem::Button(std::string_view name) {
    const AxisDefinition* a = Definition(name);
    return a && std::any_of(a->positive.begin(), a->positive.end(), [&](Control c) { return Held(c); });
}

bool InputSystem::ButtonDown(std::string_view name) {
    const AxisDefinition* a = Definition(name);
    return a && std::any_of(a->positive.begin(), a->positive.end(), [&](Control c) { return Pressed(c); });
}

bool InputSystem::ButtonUp(std::string_view name) {
    const AxisDefinition* a = Definition(name);
    if (!a) return false;
    const auto& p = a->positive;
    return std::any_of(p.begin(), p.end(), [&](Control c) { return Released(c); }) &&
           std::none_of(p.begin(), p.end(), [&](Control c) { return Held(c); });
}

}  // namespace engine
