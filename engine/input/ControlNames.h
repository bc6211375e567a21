// The names an input map uses for controls ("w", "up", "left shift", "mouse 0", "gamepad a") and for
// gamepad axes ("left stick y", "right trigger"), both ways.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/input/InputCodes.h"

namespace engine {

class ControlNames {
  public:
    // Case-insensitive; nullopt for a name no control has.
    static std::optional<Control> Parse(std::string_view name);
    static std::optional<GamepadAxis> ParseAxis(std::string_view name);
    static std::string Name(Control control);
    static std::string Name(Key key) {
        return Name(Control{Control::Device::Keyboard, static_cast<int>(key)});
    }
};

}  // namespace engine
