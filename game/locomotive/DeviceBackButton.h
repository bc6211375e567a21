// The device's back key on phones and tablets: quits, or sends a configured message, once per press.
// On desktop and web it does nothing.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace ringline {

class DeviceBackButton : public engine::Behaviour {
    RINGLINE_COMPONENT(DeviceBackButton)
  public:
    enum class Action { exit = 0, custom = 1 };

    Action action = Action::exit;
    engine::Ref<engine::GameObject> targetObject;
    std::string functionTarget;
    bool blocked = false;

    void Update() override;
    void performAcition();

    RINGLINE_OPERATIONS(DeviceBackButton, RINGLINE_OP(DeviceBackButton, performAcition))
};

}  // namespace ringline
