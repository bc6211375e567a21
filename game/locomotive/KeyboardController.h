// Drives the HUD from the named input axes: "Vertical" and "Brake" move the sliders, "Camera",
// "Horn", "Bell" press and release their buttons, "SafeBrake" and "Reverse" click their check buttons
// once per press.
// It looks its targets up by name, so while the HUD is hidden the keys do nothing.
#pragma once

#include "engine/core/Behaviour.h"

namespace ringline {

class KeyboardController : public engine::Behaviour {
    RINGLINE_COMPONENT(KeyboardController)
  public:
    bool buttonChangeCameraIsDown = false;
    bool buttonHornIsDown = false;
    bool buttonBellIsDown = false;
    bool buttonSafeBrakeIsDown = false;
    bool buttonReverseIsDown = false;

    void Update() override;

  private:
    static void MoveSlider(const char* sliderName, const char* axis);
    static void Press(const char* axis, bool& isDown, const char* button, const char* message);
    static void Release(const char* axis, bool& isDown, const char* button, const char* message);
};

}  // namespace ringline
