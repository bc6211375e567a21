/*
 * Feeds the driver's controls through direct button calls, injected axes and injected keys, then
 * looks at what reaches the game. During a step the keyboard controller reads the injected input
 * and works the HUD's buttons and sliders, and a button passes its message by name to its event
 * target. SetUp points the buttons at one MessageLog, so the tests can compare the exact messages
 * and their order without a locomotive. Platform and quit request are shared by the whole process
 * and are restored after each test.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "game/locomotive/DeviceBackButton.h"
#include "game/locomotive/DevicePlatform.h"
#include "game/locomotive/KeyboardController.h"
#include "tests/game/locomotive/LocomotiveFixture.h"

namespace ringline::test {
namespace {

using namespace engine;

class DriverInputTest : public LocomotiveFixture {
  protected:
    MessageLog* log = nullptr;
    GameObject* hud = nullptr;

    void SetUp() override {
        LocomotiveFixture::SetUp();
        // Called for its effect alone, as the result is dropped: the world has its input system
        // before the first step.
        world.Get<InputSystem>();
        hud = BuildTestHud(0);
        log = GameObject::Create("Receiver")->AddComponent<MessageLog>();
        // Needs the log made above. A button added to the HUD later would keep its own target and
        // stay unseen by these tests.
        for (auto* b : hud->GetComponentsInChildren<CustomUiButton>()) b->eventTarget = &log->gameObject();
    }
    void TearDown() override {
        Application::platform = HostPlatform();
        Application::ClearQuitRequest();
        LocomotiveFixture::TearDown();
    }
    // The path starts below the canvas, hence the "HUD/" prefix. The name must be one that
    // BuildTestHud creates, as the result of Find is dereferenced unchecked.
    CustomUiButton& Button(const char* name) {
        return *hud->transform().Find(std::string("HUD/") + name)->gameObject().GetComponent<CustomUiButton>();
    }
    Slider& SliderNamed(const char* name) {
        return *hud->transform().Find(std::string("HUD/") + name)->gameObject().GetComponent<Slider>();
    }
    // Returned as the shared pointer, so the tests compare which sprite is set and not how it
    // looks.
    std::shared_ptr<Sprite> Look(CustomUiButton& b) { return b.GetComponent<Image>()->sprite; }
};

TEST_F(DriverInputTest, PushButtonsAnswerPressAndReleaseOnlyAndCheckButtonsClicksOnly) {
    CustomUiButton& horn = Button("ButtonHorn");
    // A push button has its effect on down and up, so a click by itself must send nothing.
    horn.OnClick();
    EXPECT_TRUE(log->received.empty());
    horn.OnPointerDown();
    EXPECT_EQ(Look(horn), horn.spritebuttonDown);
    horn.OnPointerUp();
    EXPECT_EQ(Look(horn), horn.spritebuttonUp);
    EXPECT_EQ(log->received, (std::vector<std::string>{"OnButtonHornDown", "OnButtonHornUp"}));

    log->received.clear();
    CustomUiButton& brake = Button("ButtonSafeBrake");
    brake.OnPointerDown();
    brake.OnPointerUp();
    EXPECT_TRUE(log->received.empty()) << "a check button waits for the click";
    brake.OnClick();
    EXPECT_TRUE(brake.buttonChecked);
    EXPECT_EQ(Look(brake), brake.spritebuttonDown);
    brake.OnClick();
    EXPECT_FALSE(brake.buttonChecked);
    EXPECT_EQ(Look(brake), brake.spritebuttonUp);
    // Both clicks send the same message; only buttonChecked and the sprite tell on from off.
    EXPECT_EQ(log->received, (std::vector<std::string>{"OnButtonSafeBrakeClick", "OnButtonSafeBrakeClick"}));
}

TEST_F(DriverInputTest, AHeldVerticalAxisMovesTheThrottleTwoUnitsASecondWithinItsBounds) {
    GameObject::Create("Keys")->AddComponent<KeyboardController>();
    Input::InjectAxis("Vertical", 1);
    Step();
    // Read after one step, so the controller's first frame does not count. The next ten frames
    // last 0.25 s, which at two units a second gives 0.5.
    const float before = SliderNamed("sliderThrottle").value();
    world.RunFrames(10, 0.025f);
    EXPECT_NEAR(SliderNamed("sliderThrottle").value() - before, 0.5f, 1e-4f);
    // One second more would add 2 units, so the slider must stop at its upper end.
    Step(50);
    EXPECT_FLOAT_EQ(SliderNamed("sliderThrottle").value(), 1.0f);
    Input::InjectAxis("Vertical", 0);
    Input::InjectAxis("Brake", 0.5f);
    // Half an axis for 0.2 s at two units a second: 0.5 * 2 * 0.2 = 0.2. The throttle stays where
    // it was left when its axis returns to 0.
    Step(10);
    EXPECT_NEAR(SliderNamed("sliderBrake").value(), 0.2f, 1e-4f);
    EXPECT_FLOAT_EQ(SliderNamed("sliderThrottle").value(), 1.0f);
}

TEST_F(DriverInputTest, KeysPressEachButtonOncePerPressAndTheSafeBrakeTogglesOncePerPress) {
    auto* keys = GameObject::Create("Keys")->AddComponent<KeyboardController>();
    Input::InjectAxis("Horn", 1);
    Input::InjectAxis("SafeBrake", 1);
    // Thirty frames with both axes held must still count as one press each.
    Step(30);
    EXPECT_TRUE(keys->buttonHornIsDown);
    EXPECT_TRUE(keys->buttonSafeBrakeIsDown);
    EXPECT_EQ(log->received, (std::vector<std::string>{"OnButtonHornDown", "OnButtonSafeBrakeClick"}));
    Input::InjectAxis("Horn", 0);
    Input::InjectAxis("SafeBrake", 0);
    Step(3);
    EXPECT_FALSE(keys->buttonHornIsDown);
    EXPECT_FALSE(keys->buttonSafeBrakeIsDown);
    Input::InjectAxis("SafeBrake", 1);
    Input::InjectAxis("Camera", 1);
    Step(3);
    Input::InjectAxis("Camera", 0);
    Step(3);
    // Releasing the safe brake adds nothing, as a check button ignores pointer up. In the second
    // round both axes go down before the same step, and the camera's message is expected first
    // although it was injected last.
    EXPECT_EQ(log->received,
              (std::vector<std::string>{"OnButtonHornDown", "OnButtonSafeBrakeClick", "OnButtonHornUp",
                                        "OnButtonChangeCameraDown", "OnButtonSafeBrakeClick", "OnButtonChangeCameraUp"}));
    EXPECT_FALSE(Button("ButtonSafeBrake").buttonChecked) << "toggled twice";
}

TEST_F(DriverInputTest, WhileTheHudIsHiddenTheKeysDoNothing) {
    GameObject::Create("Keys")->AddComponent<KeyboardController>();
    // The objects stay in the tree while inactive, so SliderNamed can still find the throttle
    // afterwards.
    hud->SetActive(false);
    Input::InjectAxis("Vertical", 1);
    Input::InjectAxis("Horn", 1);
    Step(10);
    EXPECT_TRUE(log->received.empty());
    EXPECT_FLOAT_EQ(SliderNamed("sliderThrottle").value(), 0.0f);
}

TEST_F(DriverInputTest, TheBackKeyActsOncePerPressOnMobileOnly) {
    struct Case {
        RuntimePlatform platform;
        bool mobile;
    };
    for (Case c : {Case{RuntimePlatform::LinuxPlayer, false}, Case{RuntimePlatform::WebGLPlayer, false},
                   Case{RuntimePlatform::Android, true}, Case{RuntimePlatform::IPhonePlayer, true}}) {
        SCOPED_TRACE(static_cast<int>(c.platform));
        Application::platform = c.platform;
        EXPECT_EQ(DevicePlatform::IsMobile(), c.mobile);
        log->received.clear();
        auto* back = GameObject::Create("Back")->AddComponent<DeviceBackButton>();
        // The custom action sends functionTarget by name to targetObject; MessageLog lists an
        // operation called Custom for this.
        back->action = DeviceBackButton::Action::custom;
        back->targetObject = &log->gameObject();
        back->functionTarget = "Custom";
        Input::InjectKey(Key::Escape, true);
        // Ten frames of holding count once. The release that follows arms the key again, so the
        // second press brings the total to 2.
        Step(10);
        Input::InjectKey(Key::Escape, false);
        Step(2);
        Input::InjectKey(Key::Escape, true);
        Step(2);
        Input::InjectKey(Key::Escape, false);
        Step(2);
        EXPECT_EQ(log->received.size(), c.mobile ? 2u : 0u);
        // Otherwise this case's component would live on and answer the key presses of the next
        // case too.
        Object::DestroyImmediate(&back->gameObject());
    }
}

TEST_F(DriverInputTest, TheExitActionQuits) {
    Application::platform = RuntimePlatform::Android;
    // No action is set, so this also fixes quitting as the default one.
    GameObject::Create("Back")->AddComponent<DeviceBackButton>();
    Input::InjectKey(Key::Escape, true);
    Step(2);
    EXPECT_TRUE(Application::quitRequested());
}

}  // namespace
}  // namespace ringline::test
