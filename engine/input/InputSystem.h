// Per-world input state. Devices (the window, tests, the autopilot) queue events through Input's
// Inject calls; BeginFrame, before anything else in the frame, applies them, so every reader in a
// frame sees the same held keys, the same edges and the same axis values.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/input/InputCodes.h"
#include "engine/input/InputMap.h"
#include "engine/input/Touch.h"

namespace engine {

class InputSystem final : public Subsystem {
  public:
    // Starts with the shipped input map.
    InputSystem();
    void SetMap(InputMap map);
    const InputMap& map() const { return inputMap; }

    void BeginFrame() override;
    int Order() const override { return -100; }

    // Queued until the next frame starts.
    void QueueControl(Control control, bool pressed);
    void QueueMousePosition(Vec2 position);
    void QueueScroll(Vec2 delta);
    void QueueTouch(int fingerId, TouchPhase phase, Vec2 position);
    void QueueGamepadAxis(GamepadAxis axis, float value);
    void QueueAxis(std::string name, float value);

    bool Held(Control c) const;
    bool Pressed(Control c) const;
    bool Released(Control c) const;
    bool AnyHeld() const;
    bool AnyPressed() const;
    Vec2 mousePosition() const { return mouse; }
    Vec2 mouseScrollDelta() const { return scroll; }
    const std::vector<Touch>& touches() const { return touchList; }
    float gamepadAxis(GamepadAxis axis) const { return pad[static_cast<int>(axis)]; }

    // 0 with one error per name for an axis the map does not have.
    float Axis(std::string_view name);
    float AxisRaw(std::string_view name);
    bool Button(std::string_view name);
    bool ButtonDown(std::string_view name);
    bool ButtonUp(std::string_view name);

  private:
    struct ControlState {
        bool held = false;
        bool pressed = false;
        bool released = false;
    };
    struct Event {
        enum class Kind { Control, Mouse, Scroll, Touch, Pad, Axis } kind = Kind::Control;
        Control control;
        bool pressed = false;
        Vec2 vector{0.0f};
        int finger = 0;
        TouchPhase phase = TouchPhase::Began;
        int padAxis = 0;
        float value = 0;
        std::string axisName;
    };
    struct AxisState {
        float smoothed = 0;
    };

    ControlState* State(Control c);
    const ControlState* State(Control c) const;
    const AxisDefinition* Definition(std::string_view name);
    float KeyboardRaw(const AxisDefinition& a) const;
    float AnalogValue(const AxisDefinition& a) const;
    float Injected(std::string_view name) const;
    void ApplyTouches(std::vector<Event>& touchEvents);
    void UpdateAxes(float dt);

    InputMap inputMap;
    std::array<ControlState, KEY_CODE_COUNT> keys{};
    std::array<ControlState, MOUSE_BUTTON_COUNT> mouseButtons{};
    std::array<ControlState, GAMEPAD_BUTTON_COUNT> padButtons{};
    std::array<float, GAMEPAD_AXIS_COUNT> pad{};
    Vec2 mouse{0.0f};
    Vec2 scroll{0.0f};
    std::vector<Touch> touchList;
    std::map<std::string, float, std::less<>> injectedAxes;
    std::map<std::string, AxisState, std::less<>> axisStates;
    std::set<std::string, std::less<>> reportedUnknown;
    std::vector<Event> pending;
};

}  // namespace engine
