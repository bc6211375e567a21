#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFactory.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace engine::test {
namespace {

class WidgetTest : public UiTestWorld {
  protected:
    void Drag(std::vector<Vec2> path, int pointer = -1) {
        EventSystem& es = EventSystem::Current();
        es.PointerDown(pointer, path.front());
        for (std::size_t i = 1; i < path.size(); ++i) es.PointerMove(pointer, path[i]);
        es.PointerUp(pointer, path.back());
        es.ProcessEvents();
    }
};

TEST_F(WidgetTest, SliderClampsRoundsAndReportsOnlyChanges) {
    GameObject* canvas = MakeCanvas();
    Slider* s = UiFactory::CreateSlider("sliderBrake", canvas);
    std::vector<float> reported;
    s->onValueChanged.AddListener([&](float v) { reported.push_back(v); });
    s->SetValue(2.0f);
    s->SetValue(1.0f);
    s->SetValue(-3.0f);
    EXPECT_EQ(reported, (std::vector<float>{1.0f, 0.0f}));
    s->SetValueWithoutNotify(0.5f);
    EXPECT_EQ(reported.size(), 2u);
    EXPECT_FLOAT_EQ(s->value(), 0.5f);
    // A throttle that reverses runs from -1 to 1.
    s->SetMinValue(-1.0f);
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.75f);
    s->SetNormalizedValue(0.5f);
    EXPECT_FLOAT_EQ(s->value(), 0.0f);
    s->SetMinValue(0.0f);
    s->SetMaxValue(10.0f);
    s->SetWholeNumbers(true);
    s->SetValue(3.6f);
    EXPECT_FLOAT_EQ(s->value(), 4.0f);
    // Named operation, as a message would set it.
    s->gameObject().SendMessage("SetValue", 7.2f);
    EXPECT_FLOAT_EQ(s->value(), 7.0f);
    // The fill reaches as far as the value.
    s->UpdateVisuals();
    EXPECT_FLOAT_EQ(s->fillRect->anchorMax().x, 0.7f);
    EXPECT_FLOAT_EQ(s->handleRect->anchorMin().x, 0.7f);
}

TEST_F(WidgetTest, SliderFollowsThePointer) {
    GameObject* canvas = MakeCanvas();
    // 320 x 40 at the centre: the handle travels from x = 260 to x = 540.
    Slider* s = UiFactory::CreateSlider("sliderThrottle", canvas);
    UiSystem::Current().UpdateLayout();
    Drag({{330, 300}});
    EXPECT_NEAR(s->value(), 0.25f, 1e-4);
    Drag({{330, 300}, {450, 310}, {700, 300}});
    EXPECT_FLOAT_EQ(s->value(), 1.0f);
    // Taking the handle off its centre does not make it jump.
    s->SetValue(0.5f);
    UiSystem::Current().UpdateLayout();
    EventSystem& es = EventSystem::Current();
    es.PointerDown(-1, {410, 300});
    es.ProcessEvents();
    EXPECT_FLOAT_EQ(s->value(), 0.5f);
    es.PointerMove(-1, {438, 300});
    es.PointerUp(-1, {438, 300});
    es.ProcessEvents();
    EXPECT_NEAR(s->value(), 0.6f, 1e-4);
    s->direction = Slider::Direction::RightToLeft;
    Drag({{330, 300}});
    EXPECT_NEAR(s->value(), 0.75f, 1e-4);
    s->SetInteractable(false);
    Drag({{500, 300}});
    EXPECT_NEAR(s->value(), 0.75f, 1e-4);
}

TEST_F(WidgetTest, ScrollViewClampsSpringsBackAndKeepsMovingWhilePaused) {
    GameObject* canvas = MakeCanvas();
    ScrollRect* scroll = UiFactory::CreateScrollView("Strip", canvas, {400, 120}, true);
    for (int i = 0; i < 6; ++i)
        UiFactory::CreateButton("E" + std::to_string(i), &scroll->content->gameObject(), "E", {100, 80});
    UiSystem::Current().UpdateLayout();
    const float hidden = (6 * 100 + 5 * 8) - 388.0f;
    EXPECT_FLOAT_EQ(scroll->contentBounds().width, 640.0f);
    scroll->movementType = ScrollRect::MovementType::Clamped;
    Drag({{500, 300}, {300, 300}, {-500, 300}});
    EXPECT_NEAR(scroll->content->anchoredPosition().x, -hidden, 1e-3);
    EXPECT_NEAR(scroll->normalizedPosition().x, 1.0f, 1e-4);
    scroll->SetNormalizedPosition({0.5f, 0.0f});
    EXPECT_NEAR(scroll->content->anchoredPosition().x, -hidden / 2, 1e-3);

    // Elastic: pulled past the start, it settles back at the start, in real time even when paused.
    scroll->movementType = ScrollRect::MovementType::Elastic;
    scroll->inertia = false;
    scroll->SetNormalizedPosition({0.0f, 0.0f});
    Drag({{300, 300}, {320, 300}, {400, 300}});
    float pulled = scroll->content->anchoredPosition().x;
    EXPECT_GT(pulled, 0.0f);
    EXPECT_LT(pulled, 100.0f);  // resisted, not the full 100
    Time::timeScale = 0.0f;
    world.RunFrames(60, 1.0f / 60);
    EXPECT_NEAR(scroll->content->anchoredPosition().x, 0.0f, 0.5f);
    Time::timeScale = 1.0f;

    // Inertia carries a flick on after the release and then stops.
    scroll->inertia = true;
    EventSystem& es = EventSystem::Current();
    es.PointerDown(-1, {500, 300});
    world.Step(1.0f / 60);
    for (int i = 1; i <= 3; ++i) {
        es.PointerMove(-1, {500.0f - 20 * i, 300});
        world.Step(1.0f / 60);
    }
    es.PointerUp(-1, {440, 300});
    world.Step(1.0f / 60);
    float released = scroll->content->anchoredPosition().x;
    EXPECT_LT(scroll->velocity().x, 0.0f);
    world.RunFrames(120, 1.0f / 60);
    EXPECT_LT(scroll->content->anchoredPosition().x, released - 10);
    EXPECT_EQ(scroll->velocity().x, 0.0f);
}

}  // namespace
}  // namespace engine::test
