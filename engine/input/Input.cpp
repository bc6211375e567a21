#include "engine/input/Input.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {
// Reads without a running world see an idle keyboard.
InputSystem* System() {
    World* world = World::TryCurrent();
    return world ? &world->Get<InputSystem>() : nullptr;
}

Control KeyControl(Key key) {
    return {Control::Device::Keyboard, static_cast<int>(key)};
}
Control MouseControl(int button) {
    return {Control::Device::Mouse, button};
}
Control PadControl(GamepadButton button) {
    return {Control::Device::Gamepad, static_cast<int>(button)};
}
}  // namespace

bool Input::GetKey(Key key) {
    auto* s = System();
    return s && s->Held(KeyControl(key));
}
bool Input::GetKeyDown(Key key) {
    auto* s = System();
    return s && s->Pressed(KeyControl(key));
}
bool Input::GetKeyUp(Key key) {
    auto* s = System();
    return s && s->Released(KeyControl(key));
}
bool Input::anyKey() {
    auto* s = System();
    return s && s->AnyHeld();
}
bool Input::anyKeyDown() {
    auto* s = System();
    return s && s->AnyPressed();
}

bool Input::GetMouseButton(int button) {
    auto* s = System();
    return s && s->Held(MouseControl(button));
}
bool Input::GetMouseButtonDown(int button) {
    auto* s = System();
    return s && s->Pressed(MouseControl(button));
}
bool Input::GetMouseButtonUp(int button) {
    auto* s = System();
    return s && s->Released(MouseControl(button));
}
Vec2 Input::mousePosition() {
    auto* s = System();
    return s ? s->mousePosition() : Vec2(0.0f);
}
Vec2 Input::mouseScrollDelta() {
    auto* s = System();
    return s ? s->mouseScrollDelta() : Vec2(0.0f);
}

bool Input::GetGamepadButton(GamepadButton button) {
    auto* s = System();
    return s && s->Held(PadControl(button));
}
float Input::GetGamepadAxis(GamepadAxis axis) {
    auto* s = System();
    return s ? s->gamepadAxis(axis) : 0.0f;
}

int Input::touchCount() {
    auto* s = System();
    return s ? static_cast<int>(s->touches().size()) : 0;
}
Touch Input::GetTouch(int index) {
    auto* s = System();
    if (!s || index < 0 || index >= static_cast<int>(s->touches().size())) return Touch{};
    return s->touches()[static_cast<std::size_t>(index)];
}
std::vector<Touch> Input::touches() {
    auto* s = System();
    return s ? s->touches() : std::vector<Touch>{};
}

float Input::GetAxis(std::string_view name) {
    auto* s = System();
    return s ? s->Axis(name) : 0.0f;
}
float Input::GetAxisRaw(std::string_view name) {
    auto* s = System();
    return s ? s->AxisRaw(name) : 0.0f;
}
bool Input::GetButton(std::string_view name) {
    auto* s = System();
    return s && s->Button(name);
}
bool Input::GetButtonDown(std::string_view name) {
    auto* s = System();
    return s && s->ButtonDown(name);
}
bool Input::GetButtonUp(std::string_view name) {
    auto* s = System();
    return s && s->ButtonUp(name);
}

void Input::InjectKey(Key key, bool down) {
    if (auto* s = System()) s->QueueControl(KeyControl(key), down);
}
void Input::InjectMouseButton(int button, bool down) {
    if (auto* s = System()) s->QueueControl(MouseControl(button), down);
}
void Input::InjectMousePosition(Vec2 position) {
    if (auto* s = System()) s->QueueMousePosition(position);
}
void Input::InjectScroll(Vec2 delta) {
    if (auto* s = System()) s->QueueScroll(delta);
}
void Input::InjectTouch(int fingerId, TouchPhase phase, Vec2 position) {
    if (auto* s = System()) s->QueueTouch(fingerId, phase, position);
}
void Input::InjectGamepadButton(GamepadButton button, bool down) {
    if (auto* s = System()) s->QueueControl(PadControl(button), down);
}
void Input::InjectGamepadAxis(GamepadAxis axis, float value) {
    if (auto* s = System()) s->QueueGamepadAxis(axis, value);
}
void Input::InjectAxis(std::string_view name, float value) {
    if (auto* s = System()) s->QueueAxis(std::string(name), value);
}

}  // namespace engine
