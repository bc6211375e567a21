// Codes of the keys, mouse buttons and gamepad controls. Key and gamepad values are GLFW's own numbers,
// so the window layer passes GLFW events through with a cast.
#pragma once

namespace engine {

enum class Key : int {
    Unknown = -1,
    Space = 32,
    Apostrophe = 39,
    Comma = 44,
    Minus = 45,
    Period = 46,
    Slash = 47,
    Num0 = 48,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Semicolon = 59,
    Equal = 61,
    A = 65,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    LeftBracket = 91,
    Backslash = 92,
    RightBracket = 93,
    GraveAccent = 96,
    Escape = 256,
    Enter = 257,
    Tab = 258,
    Backspace = 259,
    Insert = 260,
    Delete = 261,
    Right = 262,
    Left = 263,
    Down = 264,
    Up = 265,
    PageUp = 266,
    PageDown = 267,
    Home = 268,
    End = 269,
    CapsLock = 280,
    ScrollLock = 281,
    NumLock = 282,
    PrintScreen = 283,
    Pause = 284,
    F1 = 290,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Keypad0 = 320,
    Keypad1,
    Keypad2,
    Keypad3,
    Keypad4,
    Keypad5,
    Keypad6,
    Keypad7,
    Keypad8,
    Keypad9,
    KeypadDecimal = 330,
    KeypadDivide = 331,
    KeypadMultiply = 332,
    KeypadSubtract = 333,
    KeypadAdd = 334,
    KeypadEnter = 335,
    KeypadEqual = 336,
    LeftShift = 340,
    LeftControl = 341,
    LeftAlt = 342,
    LeftSuper = 343,
    RightShift = 344,
    RightControl = 345,
    RightAlt = 346,
    RightSuper = 347,
    Menu = 348,
};
constexpr int KEY_CODE_COUNT = 349;

// GLFW's button numbers: 0 left, 1 right, 2 middle.
enum class MouseButton : int { Left = 0, Right = 1, Middle = 2, Button4, Button5, Button6, Button7, Button8 };
constexpr int MOUSE_BUTTON_COUNT = 8;

// GLFW's gamepad layout (Xbox names).
enum class GamepadButton : int {
    A = 0,
    B,
    X,
    Y,
    LeftBumper,
    RightBumper,
    Back,
    Start,
    Guide,
    LeftThumb,
    RightThumb,
    DpadUp,
    DpadRight,
    DpadDown,
    DpadLeft,
};
constexpr int GAMEPAD_BUTTON_COUNT = 15;

// Sticks -1..1 as GLFW reports them (pushing a stick up gives a negative Y); triggers 0 at rest to 1
// (GLFW's -1..1 trigger range is mapped to this by the window layer so that idle reads 0).
enum class GamepadAxis : int { LeftX = 0, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
constexpr int GAMEPAD_AXIS_COUNT = 6;

// One pressable control of any device, as an input map names it.
struct Control {
    enum class Device { Keyboard, Mouse, Gamepad };
    Device device = Device::Keyboard;
    int code = 0;
    bool operator==(const Control&) const = default;
};

}  // namespace engine
