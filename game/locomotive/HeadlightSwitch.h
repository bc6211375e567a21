// Answers the HUD's light button on the locomotive: switches the headlights (the spot lights of the
// locomotive's object and its descendants) on and off with each click of the check button.
#pragma once

#include "engine/core/Behaviour.h"

namespace ringline {

class HeadlightSwitch : public engine::Behaviour {
    RINGLINE_COMPONENT(HeadlightSwitch)
  public:
    bool lightsOn = false;

    void Start() override;
    void OnButtonLightClick();
    // A push-button variant of the light button is also understood: a press toggles.
    void OnButtonLightDown() { OnButtonLightClick(); }
    void OnButtonLightUp() {}

    RINGLINE_OPERATIONS(HeadlightSwitch, RINGLINE_OP(HeadlightSwitch, OnButtonLightClick),
                        RINGLINE_OP(HeadlightSwitch, OnButtonLightDown), RINGLINE_OP(HeadlightSwitch, OnButtonLightUp))

  private:
    void Apply();
};

}  // namespace ringline
