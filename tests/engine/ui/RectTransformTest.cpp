#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace engine::test {
namespace {

class RectTransformTest : public UiTestWorld {};

struct RectCase {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    // Expected corners in the panel's space (origin at the 400 x 300 panel's centre).
    Vec2 min, max;
};

const RectCase CASES[] = {
    {"centre", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {-50, -25}, {50, 25}},
    {"bottom left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {-190, -130}, {-90, -80}},
    {"top right", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {90, 80}, {190, 130}},
    {"stretched, inset", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, {-190, -130}, {190, 130}},
    {"top bar", {0, 1}, {1, 1}, {.5f, 1}, {0, -5}, {0, 30}, {-200, 115}, {200, 145}},
    {"stretched, pivot corner", {0, 0}, {1, 1}, {0, 0}, {5, 5}, {-10, -10}, {-195, -145}, {195, 145}},
    {"middle band", {.25f, .5f}, {.75f, .5f}, {.5f, .5f}, {0, 10}, {0, 40}, {-100, -10}, {100, 30}},
};

TEST_F(RectTransformTest, RectanglesForEveryAnchorAndPivotAtScaleFactors) {
    for (float scale : {1.0f, 1.5f, 2.0f}) {
        GameObject* canvas = MakeCanvas("Canvas", scale);
        RectTransform* panel =
            MakeRect("Panel", canvas, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {400, 300});
        for (const RectCase& c : CASES) {
            SCOPED_TRACE(std::string(c.what) + " at scale " + std::to_string(scale));
            RectTransform* r = MakeRect(c.what, &panel->gameObject(), c.anchorMin, c.anchorMax, c.pivot,
                                        c.anchored, c.sizeDelta);
            Vec3 corners[4];
            r->GetWorldCorners(corners);
            // Screen pixels: the panel's centre is the screen's centre (400, 300).
            EXPECT_NEAR(corners[0].x, 400 + c.min.x * scale, 1e-3);
            EXPECT_NEAR(corners[0].y, 300 + c.min.y * scale, 1e-3);
            EXPECT_NEAR(corners[2].x, 400 + c.max.x * scale, 1e-3);
            EXPECT_NEAR(corners[2].y, 300 + c.max.y * scale, 1e-3);
            EXPECT_NEAR(r->rect().width, c.max.x - c.min.x, 1e-3);
            EXPECT_NEAR(r->rect().height, c.max.y - c.min.y, 1e-3);
            // The local position is the pivot's place in the panel.
            Vec2 pivotAt = c.min + (c.max - c.min) * c.pivot;
            EXPECT_NEAR(r->transform().localPosition().x, pivotAt.x, 1e-3);
            EXPECT_NEAR(r->transform().localPosition().y, pivotAt.y, 1e-3);
            // Offsets are the corners' distances from their anchors.
            Vec2 anchorLo = Vec2(-200, -150) + Vec2(400, 300) * c.anchorMin;
            Vec2 anchorHi = Vec2(-200, -150) + Vec2(400, 300) * c.anchorMax;
            EXPECT_NEAR(r->offsetMin().x, c.min.x - anchorLo.x, 1e-3);
            EXPECT_NEAR(r->offsetMin().y, c.min.y - anchorLo.y, 1e-3);
            EXPECT_NEAR(r->offsetMax().x, c.max.x - anchorHi.x, 1e-3);
            EXPECT_NEAR(r->offsetMax().y, c.max.y - anchorHi.y, 1e-3);
            Vec2 local;
            Vec2 inside = Vec2(400, 300) + (c.min + Vec2(1, 1)) * scale;
            EXPECT_TRUE(r->ScreenPointToLocalPoint(inside, local) && r->rect().Contains(local));
            EXPECT_FALSE(r->ContainsScreenPoint(Vec2(400, 300) + (c.max + Vec2(1, 1)) * scale));
        }
        Object::DestroyImmediate(canvas);
    }
}

TEST_F(RectTransformTest, OffsetSettersMoveOneEdgeOnly) {
    GameObject* canvas = MakeCanvas("Canvas", 2.0f);  // 400 x 300 canvas units
    RectTransform* content = MakeRect("Content", canvas, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
    // A 100-pixel banner at scale factor 2 moves the top edge down 50 units.
    content->SetOffsetMax({0, -100.0f / 2.0f});
    Vec3 c[4];
    content->GetWorldCorners(c);
    EXPECT_NEAR(c[2].y, 600 - 100, 1e-3);
    EXPECT_NEAR(c[0].y, 0, 1e-3);
    EXPECT_NEAR(c[2].x, 800, 1e-3);
    EXPECT_EQ(content->offsetMax(), Vec2(0, -50));
    EXPECT_EQ(content->offsetMin(), Vec2(0, 0));
    content->SetOffsetMin({10, 20});
    EXPECT_EQ(content->offsetMin(), Vec2(10, 20));
    EXPECT_EQ(content->offsetMax(), Vec2(0, -50));
    content->SetOffsetMax({0, 0});
    content->GetWorldCorners(c);
    EXPECT_NEAR(c[2].y, 600, 1e-3);
}

TEST_F(RectTransformTest, LocalPositionAndAnchoredPositionFollowEachOther) {
    GameObject* canvas = MakeCanvas();
    RectTransform* panel = MakeRect("Panel", canvas, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {400, 300});
    RectTransform* pin =
        MakeRect("Pin", &panel->gameObject(), {1, 1}, {1, 1}, {.5f, .5f}, {-20, -20}, {10, 10});
    EXPECT_EQ(pin->transform().localPosition(), Vec3(180, 130, 0));
    // Code that moves the Transform directly (a map pin) is honoured.
    pin->transform().SetLocalPosition({-50, 25, 3});
    EXPECT_EQ(pin->anchoredPosition(), Vec2(-250, -125));
    EXPECT_EQ(pin->transform().localPosition().z, 3.0f);
    // A parent that grows keeps the child at its anchor.
    pin->SetAnchoredPosition({-20, -20});
    panel->SetSizeDelta({600, 400});
    Vec3 c[4];
    pin->GetWorldCorners(c);
    EXPECT_NEAR(c[2].x, 400 + 300 - 20 + 5, 1e-3);
    EXPECT_NEAR(c[2].y, 300 + 200 - 20 + 5, 1e-3);
    // Re-parenting without keeping world placement keeps the anchored position.
    RectTransform* other = MakeRect("Other", canvas, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100});
    pin->transform().SetParent(&other->transform(), false);
    pin->Sync();
    EXPECT_EQ(pin->anchoredPosition(), Vec2(-20, -20));
    EXPECT_EQ(pin->transform().localPosition(), Vec3(80 - 0, 80, 3));
}

TEST_F(RectTransformTest, RotatedRectangleHitsAndCorners) {
    GameObject* canvas = MakeCanvas();
    RectTransform* needle = MakeRect("Needle", canvas, {.5f, .5f}, {.5f, .5f}, {.5f, 0}, {0, 0}, {10, 100});
    needle->transform().SetLocalEulerAngles({0, 0, -90});  // turned clockwise: points to +x
    Vec3 c[4];
    needle->GetWorldCorners(c);
    EXPECT_NEAR(c[1].x, 500, 1e-3);  // the top-left corner went right
    EXPECT_TRUE(needle->ContainsScreenPoint({480, 301}));
    EXPECT_FALSE(needle->ContainsScreenPoint({400, 380}));
}

TEST_F(RectTransformTest, CanvasScaleFactorModes) {
    GameObject* go = MakeCanvas();
    auto* canvas = go->GetComponent<Canvas>();
    canvas->scaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {800, 600};
    struct Case {
        int w, h;
        float match, expected;
    };
    for (Case c : {Case{1600, 1200, 0.0f, 2.0f}, Case{1600, 600, 0.0f, 2.0f}, Case{1600, 600, 1.0f, 1.0f},
                   Case{1600, 600, 0.5f, 1.41421f}, Case{400, 300, 0.5f, 0.5f}}) {
        Screen::width = c.w;
        Screen::height = c.h;
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4) << c.w << "x" << c.h << " match " << c.match;
        EXPECT_NEAR(canvas->canvasSize().x, c.w / c.expected, 1e-2);
        EXPECT_NEAR(canvas->rectTransform().rect().height, c.h / c.expected, 1e-2);
    }
    canvas->scaleMode = Canvas::ScaleMode::ConstantPhysicalSize;
    Screen::dpi = 192;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    canvas->SetScaleFactor(1.5f);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.5f);
    // A nested canvas shares its root's factor.
    GameObject* inner = GameObject::Create("Inner", go);
    inner->AddComponent<RectTransform>();
    auto* nested = inner->AddComponent<Canvas>();
    EXPECT_FALSE(nested->isRootCanvas());
    EXPECT_EQ(nested->rootCanvas(), canvas);
    EXPECT_FLOAT_EQ(nested->scaleFactor(), 1.5f);
}

}  // namespace
}  // namespace engine::test
