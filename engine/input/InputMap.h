// The named axes of the game ("Vertical", "Horn", ...) and the controls that feed them, read from the
// shipped JSON map (resources/Input/InputMap.json). InputSystem evaluates them every frame.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputCodes.h"

namespace engine {

struct AnalogBinding {
    GamepadAxis axis = GamepadAxis::LeftX;
    bool invert = false;
    float dead = 0.2f;  // magnitudes below are 0; the rest is rescaled to reach 1 at full deflection
};

struct AxisDefinition {
    std::string name;
    std::vector<Control> positive;
    std::vector<Control> negative;
    // Keyboard-style smoothing in units per second: towards the pressed side, and back to 0 when idle.
    float sensitivity = 3.0f;
    float gravity = 3.0f;
    // Reversing direction starts from 0 instead of sliding through it.
    bool snap = true;
    // No smoothing: the value jumps to -1, 0 or 1 (buttons).
    bool instant = false;
    std::vector<AnalogBinding> analog;
};

class InputMap {
  public:
    // The map, or nullopt with a message naming the axis and field at fault.
    static std::optional<InputMap> Parse(std::string_view json, std::string& error);
    // resources/Input/InputMap.json; nullopt with an error logged when missing or invalid.
    static std::optional<InputMap> LoadShipped();
    static constexpr std::string_view SHIPPED_PATH = "Input/InputMap";

    const std::vector<AxisDefinition>& axes() const { return definitions; }
    const AxisDefinition* Find(std::string_view name) const;
    void Add(AxisDefinition axis);

  private:
    std::vector<AxisDefinition> definitions;
};

}  // namespace engine
