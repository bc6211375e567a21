/*
 * Polls the back key, read as Escape, and runs the configured action on the frame a press is first
 * seen. `blocked` records that the press has been answered and is cleared once the key is up, so
 * holding the key does not repeat the action.
 */
#include "game/locomotive/DeviceBackButton.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "game/locomotive/DevicePlatform.h"

namespace ringline {

using namespace engine;

void DeviceBackButton::Update() {
    if (!DevicePlatform::IsMobile()) return;
    const bool held = Input::GetKey(Key::Escape);
    if (held && !blocked) {
        blocked = true;
        performAcition();
    } else if (!held) {
        blocked = false;
    }
}

void DeviceBackButton::performAcition() {
    if (action == Action::exit) {
        Application::Quit();
        return;
    }
    if (!targetObject) {
        Log::Error("DeviceBackButton on '" + name() + "' has no target for '" + functionTarget + "'");
        return;
    }
    targetObject->SendMessage(functionTarget);
}

}  // namespace ringline
