/*
 * Covers the reverse key from the shipped input map to the drive. The first test reads the map and
 * makes sure R is bound to Reverse and shared with no other axis. The second presses R through the
 * keyboard controller, which clicks the HUD button, which in turn messages the locomotive, and
 * checks that button and drive agree after each press.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/input/Input.h"
#include "engine/input/InputMap.h"
#include "engine/input/InputSystem.h"
#include "game/locomotive/KeyboardController.h"
#include "tests/game/locomotive/LocomotiveFixture.h"

namespace ringline::test {
namespace {

using namespace engine;

class ReverseKeyTest : public LocomotiveFixture {};

TEST_F(ReverseKeyTest, TheReverseKeyClashesWithNoOtherDrivingKey) {
    auto map = InputMap::LoadShipped();
    // A fatal check, since the lines below dereference the map.
    ASSERT_TRUE(map);
    const AxisDefinition* reverse = map->Find("Reverse");
    ASSERT_NE(reverse, nullptr);
    EXPECT_NE(std::find(reverse->positive.begin(), reverse->positive.end(),
                        Control{Control::Device::Keyboard, static_cast<int>(Key::R)}),
              reverse->positive.end());
    // Keyed by device and code together, because the same code on another device is a different
    // control.
    std::set<std::pair<int, int>> others;
    for (const AxisDefinition& a : map->axes()) {
        if (a.name == "Reverse") continue;
        for (const auto* list : {&a.positive, &a.negative})
            for (const Control& c : *list) others.insert({static_cast<int>(c.device), c.code});
    }
    for (const Control& c : reverse->positive)
        EXPECT_EQ(others.count({static_cast<int>(c.device), c.code}), 0u) << "control " << c.code;
}

TEST_F(ReverseKeyTest, PressingRClicksTheReverseButtonOncePerPressAsTheButtonDoes) {
    world.Get<InputSystem>();
    GameObject* hud = BuildTestHud(0);
    // BuildTestHud makes no reverse button, so it is added here, as a check button and before the
    // controller exists to look for it.
    CustomUiButton* button = AddHudButton("ButtonReverse", &hud->transform().Find("HUD")->gameObject(), true);
    TrainEngine* loco = MakeLocomotive();
    Step();
    button->eventTarget = &loco->gameObject();
    GameObject::Create("Keys")->AddComponent<KeyboardController>();
    // Kept to compare against, so the test holds whichever sign the drive starts with.
    const float direction = loco->powerDirection;

    Input::InjectKey(Key::R, true);
    Step(20);  // held: one click only
    EXPECT_TRUE(loco->reverseIsOn);
    EXPECT_FLOAT_EQ(loco->powerDirection, -direction);
    EXPECT_TRUE(button->buttonChecked) << "the button shows the toggle the key made";
    Input::InjectKey(Key::R, false);
    Step(3);
    // Letting go must not toggle back; only the next press does.
    EXPECT_TRUE(loco->reverseIsOn);

    Input::InjectKey(Key::R, true);
    Step(3);
    Input::InjectKey(Key::R, false);
    Step(3);
    EXPECT_FALSE(loco->reverseIsOn);
    EXPECT_FLOAT_EQ(loco->powerDirection, direction);
    EXPECT_FALSE(button->buttonChecked);
}

}  // namespace
}  // namespace ringline::test
