// Answers the HUD's light button on the locomotive: switches the headlights (the spot lights of the
// locomotive's object and its descendants) on and off with each click of the check button, and with
// them the glow of the lamp lenses and lit windows given in `glows`.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace ringline {

class HeadlightSwitch : public engine::Behaviour {
    RINGLINE_COMPONENT(HeadlightSwitch)
  public:
    // A material whose emission follows the lights.
    struct Glow {
        std::shared_ptr<engine::Material> material;
        engine::Vec3 on{0.0f};
        engine::Vec3 off{0.0f};
    };

    bool lightsOn = false;
    std::vector<Glow> glows;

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
