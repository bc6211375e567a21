/*
 * Drives the HUD through the input path a phone uses: injected touches are picked up during a
 * world step, turned into pointer events and delivered to the slider or button under the finger.
 * The fixture sets a phone-sized screen, builds the HUD and steps once before a test measures or
 * touches anything. A small logging component takes the locomotive's place as the horn's target.
 */
#include <gtest/gtest.h>

#include "content/hud/DrivingHud.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/input/PointerInputBridge.h"
#include "game/locomotive/CustomUiButton.h"

namespace content::test {
namespace {

using namespace engine;

// Counts the horn's messages.
class HornLog final : public Behaviour {
    RINGLINE_COMPONENT(HornLog)
  public:
    int down = 0, up = 0;
    void OnButtonHornDown() { ++down; }
    void OnButtonHornUp() { ++up; }
    // The horn button reaches its target through these two operations, so their names must match
    // what the button sends.
    RINGLINE_OPERATIONS(HornLog, RINGLINE_OP(HornLog, OnButtonHornDown), RINGLINE_OP(HornLog, OnButtonHornUp))
};

// The HUD driven by fingers on a phone screen: a thumb drags the throttle up and holds the horn.
class HudTouchTest : public ::testing::Test {
  protected:
    // These initialisers run before SetUp changes the size. Screen's values are static and outlive
    // the test, so TearDown puts them back.
    int savedW = Screen::width, savedH = Screen::height;
    World world;
    GameObject* hud = nullptr;

    void SetUp() override {
        Screen::width = 2340;
        Screen::height = 1080;
        world.Get<InputSystem>();
        world.Get<PointerInputBridge>();
        hud = Object::Instantiate(*DrivingHud::TemplateFor({120, false}), Vec3(0), Math::Identity());
        world.Step(0.02f);
    }
    void TearDown() override {
        Screen::width = savedW;
        Screen::height = savedH;
    }
    // Corners 0 and 2 are diagonally opposite, so their mean is the centre: (100, 50) and (300,
    // 150) give (200, 100). The result is used directly as a touch position, which relies on the
    // canvas's world units being screen pixels.
    Vec2 Centre(const std::string& path) {
        Vec3 c[4];
        hud->transform().Find("HUD/" + path)->gameObject().GetComponent<RectTransform>()->GetWorldCorners(c);
        return Vec2(0.5f * (c[0] + c[2]));
    }
    // Each phase gets a frame of its own, so a press and its release are never handled in the same
    // step.
    void Touch(int finger, TouchPhase phase, Vec2 at) {
        Input::InjectTouch(finger, phase, at);
        world.Step(0.02f);
    }
};

TEST_F(HudTouchTest, AThumbDragsTheThrottleUpAndHoldsTheHorn) {
    auto* log = GameObject::Create("Loco")->AddComponent<HornLog>();
    hud->transform().Find("HUD/ButtonHorn")->gameObject().GetComponent<ringline::CustomUiButton>()->eventTarget =
        &log->gameObject();
    Slider* throttle = hud->transform().Find("HUD/sliderThrottle")->gameObject().GetComponent<Slider>();
    // Both controls sit in the right-hand thumb's reach.
    EXPECT_GT(Centre("sliderThrottle").x, 0.8f * Screen::width);
    EXPECT_GT(Centre("ButtonHorn").x, 0.75f * Screen::width);
    // The brake belongs to the other thumb: on a screen 2340 wide its centre must lie left of 468.
    EXPECT_GT(Centre("sliderBrake").x, 0.0f);
    EXPECT_LT(Centre("sliderBrake").x, 0.2f * Screen::width);

    const Vec2 handle = Centre("sliderThrottle/Handle Slide Area/Handle");
    Touch(0, TouchPhase::Began, handle);
    Touch(0, TouchPhase::Moved, handle + Vec2(0, 200));
    // This goes far beyond the 1080 high screen, so the slider has to stop at its maximum of 1
    // although the finger is well past its end.
    Touch(0, TouchPhase::Moved, handle + Vec2(0, 2000));
    Touch(0, TouchPhase::Ended, handle + Vec2(0, 2000));
    EXPECT_FLOAT_EQ(throttle->value(), 1.0f);

    // While the finger rests only the down message may have arrived; the up message must wait for
    // the release.
    Touch(1, TouchPhase::Began, Centre("ButtonHorn"));
    EXPECT_EQ(log->down, 1);
    EXPECT_EQ(log->up, 0);
    Touch(1, TouchPhase::Ended, Centre("ButtonHorn"));
    EXPECT_EQ(log->up, 1);
}

}  // namespace
}  // namespace content::test
