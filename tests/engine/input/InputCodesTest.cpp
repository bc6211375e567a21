// The window layer passes GLFW's numbers through with a cast; these must stay GLFW's.
#include "engine/input/InputCodes.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

namespace engine::test {
namespace {

TEST(InputCodesTest, KeyAndGamepadNumbersAreGlfwsOwn) {
    const std::pair<Key, int> keys[] = {
        {Key::Space, GLFW_KEY_SPACE},
        {Key::Num0, GLFW_KEY_0},
        {Key::Num9, GLFW_KEY_9},
        {Key::A, GLFW_KEY_A},
        {Key::Z, GLFW_KEY_Z},
        {Key::GraveAccent, GLFW_KEY_GRAVE_ACCENT},
        {Key::Escape, GLFW_KEY_ESCAPE},
        {Key::Up, GLFW_KEY_UP},
        {Key::PageDown, GLFW_KEY_PAGE_DOWN},
        {Key::Pause, GLFW_KEY_PAUSE},
        {Key::F1, GLFW_KEY_F1},
        {Key::F12, GLFW_KEY_F12},
        {Key::Keypad0, GLFW_KEY_KP_0},
        {Key::Keypad9, GLFW_KEY_KP_9},
        {Key::KeypadEqual, GLFW_KEY_KP_EQUAL},
        {Key::LeftShift, GLFW_KEY_LEFT_SHIFT},
        {Key::RightSuper, GLFW_KEY_RIGHT_SUPER},
        {Key::Menu, GLFW_KEY_MENU},
    };
    for (auto [key, glfw] : keys) EXPECT_EQ(static_cast<int>(key), glfw);
    EXPECT_EQ(KEY_CODE_COUNT, GLFW_KEY_LAST + 1);
    EXPECT_EQ(static_cast<int>(MouseButton::Middle), GLFW_MOUSE_BUTTON_MIDDLE);
    EXPECT_EQ(MOUSE_BUTTON_COUNT, GLFW_MOUSE_BUTTON_LAST + 1);
    EXPECT_EQ(static_cast<int>(GamepadButton::Y), GLFW_GAMEPAD_BUTTON_Y);
    EXPECT_EQ(static_cast<int>(GamepadButton::DpadLeft), GLFW_GAMEPAD_BUTTON_DPAD_LEFT);
    EXPECT_EQ(GAMEPAD_BUTTON_COUNT, GLFW_GAMEPAD_BUTTON_LAST + 1);
    EXPECT_EQ(static_cast<int>(GamepadAxis::RightTrigger), GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER);
    EXPECT_EQ(static_cast<int>(GamepadAxis::LeftY), GLFW_GAMEPAD_AXIS_LEFT_Y);
}

}  // namespace
}  // namespace engine::test
