#include "engine/input/InputMap.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/ControlNames.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

namespace engine::test {
namespace {

TEST(InputMapTest, ShippedMapHasTheDriverAxes) {
    LogCapture log;
    auto map = InputMap::LoadShipped();
    ASSERT_TRUE(map);
    for (const char* name : {"Vertical", "Camera", "Horn", "Bell", "SafeBrake", "Brake"})
        EXPECT_NE(map->Find(name), nullptr) << name;
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST(InputMapTest, ParsesControlsSmoothingAndAnalogBindings) {
    std::string error;
    auto map = InputMap::Parse(R"({"axes": [
        {"name": "Zoom", "positive": ["Page Up", "mouse 1"], "negative": ["keypad -"], "sensitivity": 5,
         "gravity": 2, "snap": false, "analog": [{"axis": "right stick y", "invert": true, "dead": 0.1}]},
        {"name": "Fire", "positive": ["gamepad right bumper"], "instant": true}]})",
                               error);
    ASSERT_TRUE(map) << error;
    const AxisDefinition* zoom = map->Find("Zoom");
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->positive,
              (std::vector<Control>{{Control::Device::Keyboard, static_cast<int>(Key::PageUp)},
                                    {Control::Device::Mouse, 1}}));
    EXPECT_EQ(zoom->negative,
              (std::vector<Control>{{Control::Device::Keyboard, static_cast<int>(Key::KeypadSubtract)}}));
    EXPECT_FLOAT_EQ(zoom->sensitivity, 5);
    EXPECT_FLOAT_EQ(zoom->gravity, 2);
    EXPECT_FALSE(zoom->snap);
    ASSERT_EQ(zoom->analog.size(), 1u);
    EXPECT_EQ(zoom->analog[0].axis, GamepadAxis::RightY);
    EXPECT_TRUE(zoom->analog[0].invert);
    EXPECT_TRUE(map->Find("Fire")->instant);
    EXPECT_EQ(ControlNames::Name(zoom->positive[0]), "page up");
}

TEST(InputMapTest, BadMapsAreRefusedNamingTheFault) {
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {"{", "not valid JSON"},
        {R"([])", "the map must be an object with a list 'axes'"},
        {R"({"axes": [], "extra": 1})", "the map: unknown field 'extra'"},
        {R"({"axes": [{"positive": ["w"]}]})", "axis 1: 'name' must be a non-empty text"},
        {R"({"axes": [{"name": "A", "positive": ["w2"]}]})", "axis 'A': unknown control 'w2'"},
        {R"({"axes": [{"name": "A", "positive": "w"}]})",
         "axis 'A': 'positive' must be a list of control names"},
        {R"({"axes": [{"name": "A", "positive": ["w"], "sensitivty": 3}]})",
         "axis 'A': unknown field 'sensitivty'"},
        {R"({"axes": [{"name": "A", "positive": ["w"], "gravity": -1}]})",
         "axis 'A': 'gravity' must be between 0.001000 and 1000000.000000"},
        {R"({"axes": [{"name": "A", "positive": ["w"], "snap": 1}]})",
         "axis 'A': 'snap' must be true or false"},
        {R"({"axes": [{"name": "A", "analog": [{"axis": "wheel"}]}]})",
         "axis 'A': unknown gamepad axis 'wheel'"},
        {R"({"axes": [{"name": "A"}]})", "axis 'A': no control feeds it"},
        {R"({"axes": [{"name": "A", "positive": ["w"]}, {"name": "A", "positive": ["s"]}]})",
         "axis 'A' is defined twice"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputMap::Parse(c.json, error)) << c.json;
        EXPECT_EQ(error, c.error) << c.json;
    }
}

TEST(InputMapTest, AMapSetAtRunTimeReplacesTheShippedOne) {
    World world;
    std::string error;
    auto map = InputMap::Parse(R"({"axes": [{"name": "Horn", "positive": ["f"], "instant": true}]})", error);
    ASSERT_TRUE(map) << error;
    world.Get<InputSystem>().SetMap(*map);
    Input::InjectKey(Key::H, true);
    Input::InjectKey(Key::F, true);
    world.Step(0.1f);
    EXPECT_EQ(Input::GetAxis("Horn"), 1.0f);
    Input::InjectKey(Key::F, false);
    world.Step(0.1f);
    EXPECT_EQ(Input::GetAxis("Horn"), 0.0f);
}

}  // namespace
}  // namespace engine::test
