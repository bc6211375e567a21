#include "engine/input/ControlNames.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace engine {

namespace {
using Entry = std::pair<std::string, Control>;

std::vector<Entry> BuildTable() {
    std::vector<Entry> t;
    auto key = [&](std::string name, Key k) {
        t.push_back({std::move(name), {Control::Device::Keyboard, static_cast<int>(k)}});
    };
    for (int i = 0; i < 26; ++i)
        key(std::string(1, static_cast<char>('a' + i)), static_cast<Key>(static_cast<int>(Key::A) + i));
    for (int i = 0; i < 10; ++i)
        key(std::string(1, static_cast<char>('0' + i)), static_cast<Key>(static_cast<int>(Key::Num0) + i));
    for (int i = 0; i < 10; ++i)
        key("keypad " + std::to_string(i), static_cast<Key>(static_cast<int>(Key::Keypad0) + i));
    for (int i = 0; i < 12; ++i)
        key("f" + std::to_string(i + 1), static_cast<Key>(static_cast<int>(Key::F1) + i));
    const std::pair<const char*, Key> named[] = {
        {"space", Key::Space},
        {"'", Key::Apostrophe},
        {",", Key::Comma},
        {"-", Key::Minus},
        {".", Key::Period},
        {"/", Key::Slash},
        {";", Key::Semicolon},
        {"=", Key::Equal},
        {"[", Key::LeftBracket},
        {"\\", Key::Backslash},
        {"]", Key::RightBracket},
        {"`", Key::GraveAccent},
        {"escape", Key::Escape},
        {"enter", Key::Enter},
        {"tab", Key::Tab},
        {"backspace", Key::Backspace},
        {"insert", Key::Insert},
        {"delete", Key::Delete},
        {"right", Key::Right},
        {"left", Key::Left},
        {"down", Key::Down},
        {"up", Key::Up},
        {"page up", Key::PageUp},
        {"page down", Key::PageDown},
        {"home", Key::Home},
        {"end", Key::End},
        {"caps lock", Key::CapsLock},
        {"scroll lock", Key::ScrollLock},
        {"num lock", Key::NumLock},
        {"print screen", Key::PrintScreen},
        {"pause", Key::Pause},
        {"keypad .", Key::KeypadDecimal},
        {"keypad /", Key::KeypadDivide},
        {"keypad *", Key::KeypadMultiply},
        {"keypad -", Key::KeypadSubtract},
        {"keypad +", Key::KeypadAdd},
        {"keypad enter", Key::KeypadEnter},
        {"keypad =", Key::KeypadEqual},
        {"left shift", Key::LeftShift},
        {"left ctrl", Key::LeftControl},
        {"left alt", Key::LeftAlt},
        {"left super", Key::LeftSuper},
        {"right shift", Key::RightShift},
        {"right ctrl", Key::RightControl},
        {"right alt", Key::RightAlt},
        {"right super", Key::RightSuper},
        {"menu", Key::Menu},
    };
    for (auto [n, k] : named) key(n, k);
    for (int i = 0; i < MOUSE_BUTTON_COUNT; ++i)
        t.push_back({"mouse " + std::to_string(i), {Control::Device::Mouse, i}});
    const char* pad[] = {"a",          "b",         "x",        "y",          "left bumper", "right bumper",
                         "back",       "start",     "guide",    "left thumb", "right thumb", "dpad up",
                         "dpad right", "dpad down", "dpad left"};
    for (int i = 0; i < GAMEPAD_BUTTON_COUNT; ++i)
        t.push_back({std::string("gamepad ") + pad[i], {Control::Device::Gamepad, i}});
    return t;
}

const std::vector<Entry>& Table() {
    static const std::vector<Entry> table = BuildTable();
    return table;
}

const char* const AXIS_NAMES[GAMEPAD_AXIS_COUNT] = {"left stick x",  "left stick y", "right stick x",
                                                    "right stick y", "left trigger", "right trigger"};

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}
}  // namespace

std::optional<Control> ControlNames::Parse(std::string_view name) {
    const std::string wanted = Lower(name);
    for (const auto& [n, c] : Table())
        if (n == wanted) return c;
    return std::nullopt;
}

std::optional<GamepadAxis> ControlNames::ParseAxis(std::string_view name) {
    const std::string wanted = Lower(name);
    for (int i = 0; i < GAMEPAD_AXIS_COUNT; ++i)
        if (wanted == AXIS_NAMES[i]) return static_cast<GamepadAxis>(i);
    return std::nullopt;
}

std::string ControlNames::Name(Control control) {
    for (const auto& [n, c] : Table())
        if (c == control) return n;
    return "unknown";
}

}  // namespace engine
