#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiRaycaster.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace engine::test {
namespace {

// Counts the named operations a template binds to pointer events.
class PressCounter : public Behaviour {
    RINGLINE_COMPONENT(PressCounter)
  public:
    int downs = 0, ups = 0, clicks = 0;
    std::string lastArg;
    void OnDown() { ++downs; }
    void OnUp() { ++ups; }
    void OnClick() { ++clicks; }
    void Named(std::string s) { lastArg = s; }
    RINGLINE_OPERATIONS(PressCounter, RINGLINE_OP(PressCounter, OnDown), RINGLINE_OP(PressCounter, OnUp),
                        RINGLINE_OP(PressCounter, OnClick), RINGLINE_OP(PressCounter, Named))
};

class PointerTest : public UiTestWorld {
  protected:
    Image* Panel(const char* name, GameObject* parent, Vec2 center, Vec2 size) {
        RectTransform* r = MakeRect(name, parent, {0, 0}, {0, 0}, {.5f, .5f}, center, size);
        return r->gameObject().AddComponent<Image>();
    }
    Button* MakeButton(const char* name, GameObject* parent, Vec2 center, Vec2 size, int* clicks) {
        Image* img = Panel(name, parent, center, size);
        auto* b = img->gameObject().AddComponent<Button>();
        if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
};

TEST_F(PointerTest, TopMostTargetWinsAndHiddenOrPassThroughGraphicsAreSkipped) {
    GameObject* a = MakeCanvas("A", 1.0f, 0);
    Image* back = Panel("Back", a, {400, 300}, {800, 600});
    Image* ok = Panel("Ok", a, {400, 300}, {200, 100});
    GameObject* b = MakeCanvas("B", 1.0f, 5);
    Image* overlay = Panel("Overlay", b, {600, 300}, {400, 600});
    auto top = [](Vec2 p) {
        GameObject* g = UiRaycaster::RaycastTop(p);
        return g ? g->name : std::string("none");
    };
    UiSystem::Current().UpdateLayout();
    EXPECT_EQ(top({350, 300}), "Ok");
    EXPECT_EQ(top({450, 300}), "Overlay");  // the later canvas by sorting order
    EXPECT_EQ(top({100, 100}), "Back");
    EXPECT_EQ(UiRaycaster::RaycastAll({450, 300}).size(), 3u);
    overlay->raycastTarget = false;
    EXPECT_EQ(top({450, 300}), "Ok");
    overlay->raycastTarget = true;
    overlay->gameObject().SetActive(false);
    EXPECT_EQ(top({450, 300}), "Ok");
    ok->SetEnabled(false);
    EXPECT_EQ(top({450, 300}), "Back");
    // Lower sorting order now: the overlay goes under canvas A.
    overlay->gameObject().SetActive(true);
    b->GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(top({450, 300}), "Back");
    a->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(top({450, 300}), "Overlay");
    EXPECT_EQ(top({100, 300}), "none");
    (void)back;
}

TEST_F(PointerTest, ClippedPartsOfAScrollViewAreNotHit) {
    GameObject* canvas = MakeCanvas();
    RectTransform* view = MakeRect("View", canvas, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100});
    view->gameObject().AddComponent<RectMask2D>();
    Panel("Inside", &view->gameObject(), {50, 50}, {60, 60});
    Panel("Outside", &view->gameObject(), {250, 50}, {60, 60});
    EXPECT_EQ(UiRaycaster::RaycastTop({150, 150})->name, "Inside");
    EXPECT_EQ(UiRaycaster::RaycastTop({350, 150}), nullptr);
}

TEST_F(PointerTest, ClickNeedsPressAndReleaseOverTheSameButton) {
    GameObject* canvas = MakeCanvas();
    int clicks = 0;
    Button* ok = MakeButton("Ok", canvas, {400, 300}, {200, 100}, &clicks);
    auto* trigger = ok->gameObject().AddComponent<EventTrigger>();
    int ups = 0;
    trigger->On(EventTriggerType::PointerUp).AddListener([&](const PointerEventData&) { ++ups; });
    const Vec2 in{400, 300}, out{700, 500};
    struct Case {
        const char* what;
        std::vector<PointerEvent> events;
        int clicks, ups;
    };
    using K = PointerEvent::Kind;
    const Case cases[] = {
        {"press and release inside", {{K::Down, -1, in}, {K::Up, -1, in}}, 1, 1},
        {"release outside", {{K::Down, -1, in}, {K::Move, -1, out}, {K::Up, -1, out}}, 0, 1},
        {"leave and come back",
         {{K::Down, -1, in}, {K::Move, -1, out}, {K::Move, -1, in}, {K::Up, -1, in}},
         1,
         1},
        {"press outside, release inside", {{K::Down, -1, out}, {K::Move, -1, in}, {K::Up, -1, in}}, 0, 0},
        {"touch", {{K::Down, 3, in}, {K::Up, 3, in}}, 1, 1},
        {"cancelled touch", {{K::Down, 3, in}, {K::Cancel, 3, in}}, 0, 1},
        // Only the left button and touches click; the others still press and release.
        {"right button", {{K::Down, -2, in}, {K::Up, -2, in}}, 0, 1},
        {"middle button", {{K::Down, -3, in}, {K::Up, -3, in}}, 0, 1},
        // A lost release: the second press first ends the earlier one, without its click.
        {"second press without a release", {{K::Down, -1, in}, {K::Down, -1, in}, {K::Up, -1, in}}, 1, 2},
    };
    for (const Case& c : cases) {
        clicks = ups = 0;
        for (const auto& e : c.events) EventSystem::Current().Submit(e);
        world.Step(0.016f);
        EXPECT_EQ(clicks, c.clicks) << c.what;
        EXPECT_EQ(ups, c.ups) << c.what;
    }
    clicks = 0;
    ok->SetInteractable(false);
    Click(in);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(ok->currentSelectionState(), Selectable::SelectionState::Disabled);
    ok->SetInteractable(true);
    Click(in);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, ALostReleaseEndsTheEarlierPressBeforeTheNextBegins) {
    GameObject* canvas = MakeCanvas();
    Image* pad = Panel("Pad", canvas, {400, 300}, {200, 100});
    auto* trigger = pad->gameObject().AddComponent<EventTrigger>();
    std::vector<std::string> heard;
    trigger->On(EventTriggerType::PointerDown).AddListener([&](const PointerEventData&) {
        heard.push_back("down");
    });
    trigger->On(EventTriggerType::PointerUp).AddListener([&](const PointerEventData&) {
        heard.push_back("up");
    });
    trigger->On(EventTriggerType::PointerClick).AddListener([&](const PointerEventData&) {
        heard.push_back("click");
    });
    EventSystem& es = EventSystem::Current();
    es.PointerDown(0, {400, 300});
    es.PointerDown(0, {420, 300});
    es.ProcessEvents();
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "up", "down"}));
    es.PointerUp(0, {420, 300});
    es.ProcessEvents();
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "up", "down", "up", "click"}));
}

TEST_F(PointerTest, MovingBetweenSiblingsLeavesTheirParentAlone) {
    GameObject* canvas = MakeCanvas();
    Image* bar = Panel("Bar", canvas, {400, 300}, {400, 100});
    Panel("Left", &bar->gameObject(), {100, 50}, {100, 100});  // at (300, 300) on the screen
    Panel("Right", &bar->gameObject(), {300, 50}, {100, 100});
    std::vector<std::string> heard;
    for (const char* name : {"Bar", "Bar/Left", "Bar/Right"}) {
        Transform* t = canvas->transform().Find(name);
        ASSERT_NE(t, nullptr) << name;
        GameObject* go = &t->gameObject();
        auto* trigger = go->AddComponent<EventTrigger>();
        const std::string who = go->name;
        trigger->On(EventTriggerType::PointerEnter).AddListener([&heard, who](const PointerEventData&) {
            heard.push_back("enter " + who);
        });
        trigger->On(EventTriggerType::PointerExit).AddListener([&heard, who](const PointerEventData&) {
            heard.push_back("exit " + who);
        });
    }
    EventSystem& es = EventSystem::Current();
    for (int pointer : {PointerEventData::MOUSE_LEFT, 0}) {
        heard.clear();
        const bool touch = pointer >= 0;
        if (touch) es.PointerDown(pointer, {300, 300});  // a touch hovers only while it is down
        es.PointerMove(pointer, {300, 300});
        es.PointerMove(pointer, {500, 300});
        es.PointerMove(pointer, {300, 300});
        if (touch) es.PointerUp(pointer, {300, 300});
        es.ProcessEvents();
        std::vector<std::string> expected = {"enter Left",  "enter Bar",  "exit Left",
                                             "enter Right", "exit Right", "enter Left"};
        if (touch) expected.insert(expected.end(), {"exit Left", "exit Bar"});
        EXPECT_EQ(heard, expected) << (touch ? "touch" : "mouse");
        if (!touch) {
            es.PointerMove(pointer, {700, 550});  // off the bar
            es.ProcessEvents();
        }
    }
}

TEST_F(PointerTest, ADragStartsAtTheThresholdAndNotAPixelBefore) {
    GameObject* canvas = MakeCanvas();
    Image* pad = Panel("Pad", canvas, {400, 300}, {400, 400});
    auto* trigger = pad->gameObject().AddComponent<EventTrigger>();
    int begun = 0;
    trigger->On(EventTriggerType::Drag);  // what makes it draggable
    trigger->On(EventTriggerType::BeginDrag).AddListener([&](const PointerEventData&) { ++begun; });
    EventSystem& es = EventSystem::Current();
    ASSERT_EQ(es.dragThreshold, 10.0f);
    struct Case {
        Vec2 moved;
        int begun;
    };
    for (Case c :
         {Case{{9, 0}, 0}, Case{{10, 0}, 1}, Case{{0, -10}, 1}, Case{{6, 8}, 1}, Case{{6, 7.9f}, 0}}) {
        for (int pointer : {PointerEventData::MOUSE_LEFT, 2}) {
            begun = 0;
            es.PointerDown(pointer, {400, 300});
            es.PointerMove(pointer, Vec2(400, 300) + c.moved);
            es.ProcessEvents();
            EXPECT_EQ(begun, c.begun) << c.moved.x << "," << c.moved.y << " pointer " << pointer;
            es.PointerUp(pointer, Vec2(400, 300) + c.moved);
            es.ProcessEvents();
        }
    }
}

TEST_F(PointerTest, PressedLookOnlyWhileThePointerIsDownOverTheButton) {
    GameObject* canvas = MakeCanvas();
    Button* ok = MakeButton("Ok", canvas, {400, 300}, {200, 100}, nullptr);
    ok->colors.fadeDuration = 0.0f;
    EventSystem& es = EventSystem::Current();
    auto* renderer = ok->gameObject().GetComponent<CanvasRenderer>();
    es.PointerMove(-1, {400, 300});
    es.ProcessEvents();
    EXPECT_EQ(ok->currentSelectionState(), Selectable::SelectionState::Highlighted);
    es.PointerDown(-1, {400, 300});
    es.ProcessEvents();
    EXPECT_EQ(ok->currentSelectionState(), Selectable::SelectionState::Pressed);
    EXPECT_EQ(renderer->GetColor(), ok->colors.pressedColor);
    es.PointerMove(-1, {700, 300});
    es.ProcessEvents();
    EXPECT_EQ(ok->currentSelectionState(), Selectable::SelectionState::Normal);
    es.PointerUp(-1, {700, 300});
    es.ProcessEvents();
    EXPECT_EQ(renderer->GetColor(), ok->colors.normalColor);
    // The stored colour is never touched by the transitions.
    EXPECT_EQ(ok->graphic()->color, Vec4(1, 1, 1, 1));
}

TEST_F(PointerTest, TouchesAreSeparatePointers) {
    GameObject* canvas = MakeCanvas();
    int left = 0, right = 0;
    MakeButton("Left", canvas, {200, 300}, {100, 100}, &left);
    MakeButton("Right", canvas, {600, 300}, {100, 100}, &right);
    EventSystem& es = EventSystem::Current();
    es.PointerDown(0, {200, 300});
    es.PointerDown(1, {600, 300});
    es.PointerUp(1, {600, 300});
    es.PointerMove(0, {600, 300});
    es.PointerUp(0, {600, 300});  // the left press ends over the right button: no click for either
    es.ProcessEvents();
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 1);
    EXPECT_EQ(es.GetPointer(0), nullptr);  // lifted fingers are forgotten
}

TEST_F(PointerTest, EventTriggerBindingsReachNamedOperationsAndSurviveCloning) {
    GameObject* canvas = MakeCanvas();
    Image* horn = Panel("ButtonHorn", canvas, {400, 300}, {100, 100});
    auto* counter = horn->gameObject().AddComponent<PressCounter>();
    auto* trigger = horn->gameObject().AddComponent<EventTrigger>();
    trigger->Bind(EventTriggerType::PointerDown, counter, "OnDown");
    trigger->Bind(EventTriggerType::PointerUp, counter, "OnUp");
    trigger->Bind(EventTriggerType::PointerClick, counter, "OnClick");
    trigger->On(EventTriggerType::PointerClick)
        .AddBinding(OperationBinding::ToObject(&horn->gameObject(), "Named", std::string("clicked")));
    EventSystem& es = EventSystem::Current();
    es.PointerDown(-1, {400, 300});
    es.ProcessEvents();
    EXPECT_EQ(counter->downs, 1);
    EXPECT_EQ(counter->ups, 0);
    es.PointerUp(-1, {400, 300});
    es.ProcessEvents();
    EXPECT_EQ(counter->ups, 1);
    EXPECT_EQ(counter->clicks, 1);
    EXPECT_EQ(counter->lastArg, "clicked");

    // A clone's bindings call the clone's component.
    GameObject* copy = Object::Instantiate(horn->gameObject());
    copy->transform().SetParent(&canvas->transform(), false);
    copy->GetComponent<RectTransform>()->SetAnchoredPosition({100, 100});
    auto* copyCounter = copy->GetComponent<PressCounter>();
    const int copied = copyCounter->clicks;
    Click({100, 100});
    EXPECT_EQ(copyCounter->clicks, copied + 1);
    EXPECT_EQ(counter->clicks, 1);

    LogCapture log;
    trigger->Bind(EventTriggerType::PointerClick, counter, "NoSuchOperation");
    Click({400, 300});
    EXPECT_TRUE(log.Contains(
        LogLevel::Error, "UI binding: PressCounter has no operation NoSuchOperation (object 'ButtonHorn')"));
    EXPECT_EQ(counter->clicks, 2);
}

TEST_F(PointerTest, ButtonListenersAddedRemovedAndInvokedFromCode) {
    GameObject* canvas = MakeCanvas();
    Button* b = MakeButton("B", canvas, {400, 300}, {100, 100}, nullptr);
    std::vector<int> calls;
    EventHandle one = b->onClick.AddListener([&] { calls.push_back(1); });
    b->onClick.AddListener([&] { calls.push_back(2); });
    b->onClick.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    b->onClick.RemoveListener(one);
    Click({400, 300});
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
    b->onClick.RemoveAllListeners();
    Click({400, 300});
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(b->onClick.listenerCount(), 0u);
}

TEST_F(PointerTest, DraggingAScrollViewReleasesTheButtonUnderThePointer) {
    GameObject* canvas = MakeCanvas();
    ScrollRect* scroll = UiFactory::CreateScrollView("Strip", canvas, {400, 120}, true);
    scroll->movementType = ScrollRect::MovementType::Unrestricted;
    int clicks = 0;
    for (int i = 0; i < 6; ++i) {
        Button* entry = UiFactory::CreateButton("Entry" + std::to_string(i), &scroll->content->gameObject(),
                                                "E", {100, 80});
        entry->onClick.AddListener([&] { ++clicks; });
    }
    UiSystem::Current().UpdateLayout();
    // The strip is centred: its content starts at x = 200 + 6 (viewport inset).
    Vec2 onFirst{206 + 50, 300};
    ASSERT_NE(UiRaycaster::RaycastTop(onFirst), nullptr);
    ASSERT_EQ(UiRaycaster::RaycastTop(onFirst)->name, "Entry0");
    Click(onFirst);
    EXPECT_EQ(clicks, 1);
    EventSystem& es = EventSystem::Current();
    es.PointerDown(-1, onFirst);
    es.PointerMove(-1, onFirst + Vec2(-30, 0));
    es.PointerMove(-1, onFirst + Vec2(-60, 0));
    es.PointerUp(-1, onFirst + Vec2(-60, 0));
    es.ProcessEvents();
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(scroll->content->anchoredPosition().x, -60, 1e-3);
    // Moved by code too.
    scroll->content->SetAnchoredPosition({-120, 0});
    UiSystem::Current().UpdateLayout();
    EXPECT_EQ(UiRaycaster::RaycastTop({206 + 50, 300})->name, "Entry1");
}

TEST_F(PointerTest, PressesOverADeveloperPanelNeverReachTheCanvas) {
    GameObject* canvas = MakeCanvas();
    int clicks = 0;
    MakeButton("Ok", canvas, {400, 300}, {200, 100}, &clicks);
    EventSystem::Current().panelHitTest = [](Vec2 p) { return p.x < 420; };
    Click({410, 300});
    EXPECT_EQ(clicks, 0);
    Click({450, 300});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine::test
