#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace engine::test {
namespace {

class InputTest : public ::testing::Test {
  protected:
    void Frame(float dt = 0.1f) { world.Step(dt); }
    LogCapture log;
    World world;
};

TEST_F(InputTest, KeysAreHeldPressedAndReleasedPerFrame) {
    Input::InjectKey(Key::W, true);
    EXPECT_FALSE(Input::GetKey(Key::W));  // takes effect when the next frame starts
    Frame();
    EXPECT_TRUE(Input::GetKey(Key::W));
    EXPECT_TRUE(Input::GetKeyDown(Key::W));
    EXPECT_TRUE(Input::anyKeyDown());
    Frame();
    EXPECT_TRUE(Input::GetKey(Key::W));
    EXPECT_FALSE(Input::GetKeyDown(Key::W));
    Input::InjectKey(Key::W, false);
    Frame();
    EXPECT_FALSE(Input::GetKey(Key::W));
    EXPECT_TRUE(Input::GetKeyUp(Key::W));
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(Key::W));
    EXPECT_FALSE(Input::anyKey());
    // A tap shorter than a frame is still seen going down and up.
    Input::InjectKey(Key::Escape, true);
    Input::InjectKey(Key::Escape, false);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    EXPECT_FALSE(Input::GetKey(Key::Escape));
    // A repeated press while held is no new edge.
    Input::InjectKey(Key::Space, true);
    Frame();
    Input::InjectKey(Key::Space, true);
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
}

TEST_F(InputTest, MouseButtonsAndPosition) {
    Input::InjectMousePosition({320, 200});
    Input::InjectMouseButton(0, true);
    Input::InjectScroll({0, 1});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::mousePosition(), Vec2(320, 200));
    EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0, 1));
    Input::InjectMouseButton(0, false);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0, 0));
    EXPECT_EQ(Input::mousePosition(), Vec2(320, 200));
    // Out-of-range buttons are simply never down.
    Input::InjectMouseButton(99, true);
    Frame();
    EXPECT_FALSE(Input::GetMouseButton(99));
}

TEST_F(InputTest, TouchesGoThroughTheirPhases) {
    Input::InjectTouch(7, TouchPhase::Began, {100, 100});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::InjectTouch(7, TouchPhase::Moved, {110, 95});
    Input::InjectTouch(8, TouchPhase::Began, {400, 50});
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(10, -5));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    Input::InjectTouch(7, TouchPhase::Ended, {110, 95});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 8);
    // A tap within one frame begins now and ends in the next frame.
    Input::InjectTouch(9, TouchPhase::Began, {5, 5});
    Input::InjectTouch(9, TouchPhase::Ended, {5, 5});
    Frame();
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    Frame();
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(5).phase, TouchPhase::Began);  // out of range: a default touch
}

TEST_F(InputTest, ShippedMapGivesEachDriverAxisZeroWhenIdleAndTheRightSignWhenPressed) {
    struct Case {
        const char* axis;
        Key positive;
        Key negative;  // Unknown: the axis has no negative side
    };
    const Case cases[] = {
        {"Vertical", Key::W, Key::S},
        {"Vertical", Key::Up, Key::Down},
        {"Brake", Key::E, Key::Q},
        {"Camera", Key::C, Key::Unknown},
        {"Horn", Key::H, Key::Unknown},
        {"Bell", Key::B, Key::Unknown},
        {"SafeBrake", Key::Space, Key::Unknown},
    };
    for (const Case& c : cases) {
        Frame();
        EXPECT_EQ(Input::GetAxis(c.axis), 0.0f) << c.axis;
        Input::InjectKey(c.positive, true);
        Frame(0.5f);
        EXPECT_EQ(Input::GetAxis(c.axis), 1.0f) << c.axis;
        Input::InjectKey(c.positive, false);
        if (c.negative != Key::Unknown) {
            Input::InjectKey(c.negative, true);
            Frame(0.5f);
            EXPECT_EQ(Input::GetAxis(c.axis), -1.0f) << c.axis;
            Input::InjectKey(c.negative, false);
        }
        Frame(0.5f);
        EXPECT_EQ(Input::GetAxis(c.axis), 0.0f) << c.axis;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(InputTest, KeyboardAxesRampUpAndFallBackLikeAKeyboardAxis) {
    Input::InjectKey(Key::W, true);
    Frame(0.1f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.3f, 1e-5);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
    Frame(0.1f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.6f, 1e-5);
    Frame(0.5f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);
    // Reversing snaps through zero instead of sliding.
    Input::InjectKey(Key::W, false);
    Input::InjectKey(Key::S, true);
    Frame(0.1f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), -0.3f, 1e-5);
    // Both sides at once cancel; released, it falls back at the gravity rate.
    Input::InjectKey(Key::Up, true);
    Frame(0.05f);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), -0.15f, 1e-5);
    Input::InjectKey(Key::S, false);
    Input::InjectKey(Key::Up, false);
    Frame(0.1f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    // Keyboard axes run on real time, so they work while the game is frozen.
    Time::timeScale = 0.0f;
    Input::InjectKey(Key::W, true);
    Frame(0.1f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.3f, 1e-5);
}

TEST_F(InputTest, ButtonAxesFollowTheirKeysWithinTheFrame) {
    Input::InjectKey(Key::H, true);
    Frame(0.0f);
    EXPECT_EQ(Input::GetAxis("Horn"), 1.0f);
    EXPECT_TRUE(Input::GetButton("Horn"));
    EXPECT_TRUE(Input::GetButtonDown("Horn"));
    Frame();
    EXPECT_FALSE(Input::GetButtonDown("Horn"));
    Input::InjectKey(Key::H, false);
    Frame(0.0f);
    EXPECT_EQ(Input::GetAxis("Horn"), 0.0f);
    EXPECT_TRUE(Input::GetButtonUp("Horn"));
    EXPECT_FALSE(Input::GetButton("Horn"));
    // Two keys on one button: releasing one while the other is held is no release.
    Input::InjectKey(Key::Space, true);
    Input::InjectGamepadButton(GamepadButton::B, true);
    Frame();
    Input::InjectKey(Key::Space, false);
    Frame();
    EXPECT_FALSE(Input::GetButtonUp("SafeBrake"));
    EXPECT_TRUE(Input::GetButton("SafeBrake"));
}

TEST_F(InputTest, GamepadSticksFeedAxesWithADeadZoneAndTheLargestDeflectionWins) {
    Input::InjectGamepadAxis(GamepadAxis::LeftY, -1.0f);  // stick pushed up
    Frame();
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftY), -1.0f);
    Input::InjectGamepadAxis(GamepadAxis::LeftY, 0.1f);  // resting drift
    Frame();
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    Input::InjectGamepadAxis(GamepadAxis::LeftY, 0.6f);
    Frame();
    EXPECT_NEAR(Input::GetAxis("Vertical"), -0.5f, 1e-5);
    Input::InjectKey(Key::W, true);
    Frame(0.1f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), -0.5f, 1e-5);  // the key has only reached 0.3
    Frame(0.5f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);
    Input::InjectGamepadAxis(GamepadAxis::RightTrigger, 1.0f);
    Frame();
    EXPECT_EQ(Input::GetAxis("Brake"), 1.0f);
}

TEST_F(InputTest, AnInjectedAxisHoldsUntilSetBackToZero) {
    Input::InjectAxis("Vertical", 0.6f);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.6f);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0.6f);
    Input::InjectAxis("Vertical", 0.0f);
    Frame();
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(InputTest, AnAxisTheMapLacksReadsZeroWithOneError) {
    Frame();
    EXPECT_EQ(Input::GetAxis("Throttle"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Throttle"), 0.0f);
    EXPECT_FALSE(Input::GetButton("Throttle"));
    EXPECT_EQ(log.Lines(LogLevel::Error), std::vector<std::string>{"Input axis 'Throttle' is not set up"});
}

}  // namespace
}  // namespace engine::test
