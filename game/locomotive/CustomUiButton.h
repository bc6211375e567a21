// A HUD button that names its messages after its own object: "ButtonHorn" sends OnButtonHornDown and
// OnButtonHornUp to its event target (the locomotive). A check button toggles on click and sends
// On<Name>Click instead. The HUD template binds pointer events to these operations.
#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Sprite;
}

namespace ringline {

class CustomUiButton : public engine::Behaviour {
    RINGLINE_COMPONENT(CustomUiButton)
  public:
    std::shared_ptr<engine::Sprite> spritebuttonUp;
    std::shared_ptr<engine::Sprite> spritebuttonDown;
    engine::Ref<engine::GameObject> eventTarget;
    bool checkButton = false;
    bool buttonChecked = false;

    void OnClick();
    void OnPointerDown();
    void OnPointerUp();
    // What the keyboard controller sends; the same as a press and a release.
    void MessageOnPointerDown() { OnPointerDown(); }
    void MessageOnPointerUp() { OnPointerUp(); }

    RINGLINE_OPERATIONS(CustomUiButton, RINGLINE_OP(CustomUiButton, OnClick),
                        RINGLINE_OP(CustomUiButton, OnPointerDown), RINGLINE_OP(CustomUiButton, OnPointerUp),
                        RINGLINE_OP(CustomUiButton, MessageOnPointerDown),
                        RINGLINE_OP(CustomUiButton, MessageOnPointerUp))

  private:
    void Show(const std::shared_ptr<engine::Sprite>& sprite);
    void Send(const char* suffix);
};

}  // namespace ringline
