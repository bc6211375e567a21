/*
 * Instantiates the driving HUD from its template and checks the contract that the locomotive code
 * relies on: where the elements sit, which components they carry and how they start. Make builds a
 * HUD for the chosen kind of locomotive, and At resolves a path below the root's first child. The
 * last test goes beyond structure and sends a click through a button to a real TrainEngine. No
 * frame is stepped in these tests, so what they see is the state straight after instantiation.
 */
#include <gtest/gtest.h>

#include "content/hud/DrivingHud.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/locomotive/CustomUiButton.h"
#include "game/locomotive/TrainEngine.h"

namespace content::test {
namespace {

using namespace engine;
using ringline::CustomUiButton;

// The test framework constructs a new fixture for each test, so no HUD or locomotive carries over
// from one test to the next.
class DrivingHudTest : public ::testing::Test {
  protected:
    World world;
    // The template is checked with EXPECT because ASSERT returns without a value and cannot be
    // used in a function that returns a pointer.
    GameObject* Make(bool electric, int scale = 120) {
        const ObjectTemplate* t = DrivingHud::TemplateFor({scale, electric});
        EXPECT_NE(t, nullptr);
        return Object::Instantiate(*t, Vec3(0), Math::Identity());
    }
    // Paths start below the HUD's first child, so "ButtonHorn" is enough here and the root's own
    // name never appears in a path.
    static Transform* At(GameObject* hud, const std::string& path) { return hud->transform().GetChild(0)->Find(path); }
};

TEST_F(DrivingHudTest, EveryElementTheLocomotiveLooksUpSitsUnderTheFirstChild) {
    GameObject* hud = Make(false);
    // The paths come from TrainEngine's own constants, so renaming an element on one side alone
    // makes this test fail.
    for (const char* path : {ringline::TrainEngine::PATH_THROTTLE, ringline::TrainEngine::PATH_BRAKE})
        EXPECT_NE(At(hud, path)->gameObject().GetComponent<Slider>(), nullptr) << path;
    for (const char* path : {ringline::TrainEngine::PATH_SPEED_TEXT, ringline::TrainEngine::PATH_RPM_TEXT})
        EXPECT_NE(At(hud, path)->gameObject().GetComponent<Text>(), nullptr) << path;
    for (const char* path : {ringline::TrainEngine::PATH_SPEED_NEEDLE, ringline::TrainEngine::PATH_RPM_NEEDLE})
        EXPECT_NE(At(hud, path)->gameObject().GetComponent<Image>(), nullptr) << path;
    for (const char* name : ringline::TrainEngine::HUD_BUTTONS)
        EXPECT_NE(At(hud, name)->gameObject().GetComponent<CustomUiButton>(), nullptr) << name;
    // The pause button is an ordinary Button, not a CustomUiButton, and is looked up by a literal
    // name.
    EXPECT_NE(At(hud, "ButtonPause")->gameObject().GetComponent<Button>(), nullptr);
}

TEST_F(DrivingHudTest, SlidersRunFromZeroAndAnElectricThrottleReversesBelowZero) {
    struct Case {
        bool electric;
        float throttleMin;
    };
    // Without electric drive the throttle runs from 0 to 1; with it, from -1 to 1. Neutral is 0 in
    // both, which is the lower end of the first range but the middle of the second.
    for (Case c : {Case{false, 0}, Case{true, -1}}) {
        GameObject* hud = Make(c.electric);
        Slider* throttle = At(hud, "sliderThrottle")->gameObject().GetComponent<Slider>();
        Slider* brake = At(hud, "sliderBrake")->gameObject().GetComponent<Slider>();
        EXPECT_FLOAT_EQ(throttle->minValue(), c.throttleMin);
        EXPECT_FLOAT_EQ(throttle->maxValue(), 1);
        EXPECT_FLOAT_EQ(throttle->value(), 0) << "it starts at neutral";
        EXPECT_FLOAT_EQ(brake->minValue(), 0);
        EXPECT_FLOAT_EQ(brake->maxValue(), 1);
    }
    // The two kinds differ in throttle range, so they must not share one template path even when
    // the scale is the same.
    EXPECT_NE(DrivingHud::TemplatePath({120, true}), DrivingHud::TemplatePath({120, false}));
}

TEST_F(DrivingHudTest, ButtonsAreBoundByTheirKind) {
    GameObject* hud = Make(false);
    struct Case {
        const char* name;
        bool check;
    };
    // The flag separates two ways of working: true for buttons that act on a completed click,
    // false for those that report press and release separately.
    for (Case c : {Case{"ButtonSafeBrake", true}, Case{"ButtonLight", true}, Case{"ButtonHorn", false},
                   Case{"ButtonBell", false}, Case{"ButtonChangeCamera", false}, Case{"ButtonCenterCamera", false}}) {
        SCOPED_TRACE(c.name);
        GameObject& go = At(hud, c.name)->gameObject();
        auto* b = go.GetComponent<CustomUiButton>();
        EXPECT_EQ(b->checkButton, c.check);
        EXPECT_NE(b->spritebuttonUp, b->spritebuttonDown);
        auto* trigger = go.GetComponent<EventTrigger>();
        ASSERT_NE(trigger, nullptr);
        // The bindings exclude each other. A check button must not listen for down or up, and the
        // other kind must not listen for a click, or one touch would be reported in two ways.
        EXPECT_EQ(trigger->HandlesPointerEvent(PointerEventType::PointerClick), c.check);
        EXPECT_EQ(trigger->HandlesPointerEvent(PointerEventType::PointerDown), !c.check);
        EXPECT_EQ(trigger->HandlesPointerEvent(PointerEventType::PointerUp), !c.check);
        // Large enough for a thumb on a phone.
        EXPECT_GE(go.GetComponent<RectTransform>()->sizeDelta().x, 96);
    }
}

TEST_F(DrivingHudTest, TheMessagePanelsCarryATextAsFirstChildAndStartHidden) {
    GameObject* hud = Make(false);
    for (const char* name : {"RedPanel", "YellowPanel", "GreenPanel"}) {
        SCOPED_TRACE(name);
        GameObject& panel = At(hud, name)->gameObject();
        // Hidden here means that the Image and the Text are disabled while the panel object itself
        // stays active. Showing a message therefore takes enabling both components, not activating
        // the object.
        EXPECT_TRUE(panel.activeSelf());
        EXPECT_FALSE(panel.GetComponent<Image>()->enabled());
        Text* text = panel.transform().GetChild(0)->gameObject().GetComponent<Text>();
        ASSERT_NE(text, nullptr);
        EXPECT_FALSE(text->enabled());
    }
}

TEST_F(DrivingHudTest, ThePressedButtonTellsTheLocomotive) {
    GameObject* hud = Make(false);
    GameObject* loco = GameObject::Create("Loco");
    auto* engine = loco->AddComponent<ringline::TrainEngine>();
    // The engine component is switched off, yet the click must still reach it: delivery may not
    // depend on the target being enabled.
    engine->SetEnabled(false);
    GameObject& brake = At(hud, "ButtonSafeBrake")->gameObject();
    // The target has to be set before the click. The result is checked without stepping the world,
    // so the call must arrive within OnPointerEvent itself.
    brake.GetComponent<CustomUiButton>()->eventTarget = loco;
    PointerEventData data;
    brake.GetComponent<EventTrigger>()->OnPointerEvent(PointerEventType::PointerClick, data);
    EXPECT_TRUE(engine->safeBrakeIsOn);
}

}  // namespace
}  // namespace content::test
