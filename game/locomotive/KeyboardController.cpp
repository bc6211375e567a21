/*
 * Turns input axes into operations on the HUD's own sliders and buttons, so a key takes the same
 * path as a pointer. Update polls the axes each frame, and a flag per button turns a held axis
 * into one press message and one release message. Sliders have no flag and move for as long as
 * their axis is off zero. HUD objects are found by name at each use, and a missing one is skipped
 * silently.
 */
#include "game/locomotive/KeyboardController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Slider.h"

namespace ringline {

using namespace engine;

namespace {
// Negative values count as held too.
bool Active(const char* axis) { return Input::GetAxis(axis) != 0.0f; }

void SendTo(const char* objectName, const char* message) {
    if (GameObject* go = GameObject::Find(objectName)) go->SendMessage(message);
}
}  // namespace

void KeyboardController::MoveSlider(const char* sliderName, const char* axis) {
    const float value = Input::GetAxis(axis);
    if (value == 0.0f) return;
    GameObject* go = GameObject::Find(sliderName);
    if (!go) return;
    // A full axis of 1 moves the slider by 2 units a second at any frame rate, a half axis by 1.
    if (auto* slider = go->GetComponent<Slider>()) slider->SetValue(slider->value() + 2.0f * value * Time::deltaTime);
}

void KeyboardController::Press(const char* axis, bool& isDown, const char* button, const char* message) {
    if (!Active(axis) || isDown) return;
    // Set even when the button is not found, so a held key does not search for it again each
    // frame.
    isDown = true;
    SendTo(button, message);
}

// Needs the same flag that Press was given for this axis; without a recorded press nothing is
// sent.
void KeyboardController::Release(const char* axis, bool& isDown, const char* button, const char* message) {
    if (Active(axis) || !isDown) return;
    isDown = false;
    SendTo(button, message);
}

void KeyboardController::Update() {
    MoveSlider("sliderThrottle", "Vertical");
    Press("Camera", buttonChangeCameraIsDown, "ButtonChangeCamera", "MessageOnPointerDown");
    Press("Horn", buttonHornIsDown, "ButtonHorn", "MessageOnPointerDown");
    Press("Bell", buttonBellIsDown, "ButtonBell", "MessageOnPointerDown");
    // Sent as OnClick because a check button ignores MessageOnPointerDown; one key press toggles
    // it once.
    Press("SafeBrake", buttonSafeBrakeIsDown, "ButtonSafeBrake", "OnClick");
    // Only locomotives without a reversible throttle have the button; for the others the key does nothing.
    Press("Reverse", buttonReverseIsDown, "ButtonReverse", "OnClick");
    MoveSlider("sliderBrake", "Brake");
    Release("Camera", buttonChangeCameraIsDown, "ButtonChangeCamera", "MessageOnPointerUp");
    Release("Horn", buttonHornIsDown, "ButtonHorn", "MessageOnPointerUp");
    Release("Bell", buttonBellIsDown, "ButtonBell", "MessageOnPointerUp");
    // A check button ignores the release; it is sent for symmetry with the push buttons.
    Release("SafeBrake", buttonSafeBrakeIsDown, "ButtonSafeBrake", "MessageOnPointerUp");
    Release("Reverse", buttonReverseIsDown, "ButtonReverse", "MessageOnPointerUp");
}

}  // namespace ringline
