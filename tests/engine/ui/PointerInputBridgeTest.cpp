#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/input/PointerInputBridge.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace engine::test {
namespace {

class PointerInputBridgeTest : public UiTestWorld {};

TEST_F(PointerInputBridgeTest, MouseAndTouchesFromTheInputLayerClickButtons) {
    World::Current().Get<PointerInputBridge>();
    GameObject* canvas = MakeCanvas();
    RectTransform* r = MakeRect("Ok", canvas, {0, 0}, {0, 0}, {.5f, .5f}, {400, 300}, {200, 100});
    r->gameObject().AddComponent<Image>();
    int clicks = 0;
    r->gameObject().AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    Input::InjectMousePosition({420, 310});
    world.Step(0.016f);
    Input::InjectMouseButton(0, true);
    world.Step(0.016f);
    EXPECT_EQ(clicks, 0);
    Input::InjectMouseButton(0, false);
    world.Step(0.016f);
    EXPECT_EQ(clicks, 1);
    Input::InjectTouch(2, TouchPhase::Began, {380, 290});
    world.Step(0.016f);
    Input::InjectTouch(2, TouchPhase::Moved, {700, 100});
    world.Step(0.016f);
    Input::InjectTouch(2, TouchPhase::Ended, {700, 100});
    world.Step(0.016f);
    EXPECT_EQ(clicks, 1);  // the finger left the button
    Input::InjectTouch(3, TouchPhase::Began, {380, 290});
    world.Step(0.016f);
    Input::InjectTouch(3, TouchPhase::Ended, {381, 291});
    world.Step(0.016f);
    EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace engine::test
