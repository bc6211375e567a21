// Lets the Escape (back) key press a close button: every frame the key is held, the button on the
// same object is clicked. Close buttons of the fallback screen and service panels carry it.
#pragma once

#include "engine/core/Behaviour.h"

namespace ringline {

class VaroButtonCloseInvoke : public engine::Behaviour {
    RINGLINE_COMPONENT(VaroButtonCloseInvoke)

  public:
    VaroButtonCloseInvoke() = default;
    VaroButtonCloseInvoke(const VaroButtonCloseInvoke& other) : Behaviour(other) {}

    void Update() override;
};

}  // namespace ringline
