#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace engine::test {
namespace {

class LayoutTest : public UiTestWorld {
  protected:
    // Left edge and top edge of a child, measured from its group's left and top edges.
    static Vec2 LeftTop(RectTransform& child) {
        RectTransform& group = *child.parentRect();
        Rect g = group.rect();
        Rect c = child.rect();
        Vec3 lp = child.transform().localPosition();
        return {lp.x + c.xMin() - g.xMin(), g.yMax() - (lp.y + c.yMax())};
    }
    RectTransform* Child(GameObject* parent, const char* name, Vec2 size) {
        return MakeRect(name, parent, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, size);
    }
};

TEST_F(LayoutTest, RowPlacesChildrenWithPaddingSpacingAndAlignment) {
    GameObject* canvas = MakeCanvas();
    RectTransform* row = MakeRect("Row", canvas, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {400, 100});
    auto* group = row->gameObject().AddComponent<HorizontalLayoutGroup>();
    group->padding = {10, 0, 5, 0};
    group->spacing = 6;
    group->childControlWidth = group->childControlHeight = false;
    group->childForceExpandWidth = group->childForceExpandHeight = false;
    group->childAlignment = TextAnchor::MiddleLeft;
    RectTransform* a = Child(&row->gameObject(), "A", {50, 20});
    RectTransform* b = Child(&row->gameObject(), "B", {80, 30});
    RectTransform* c = Child(&row->gameObject(), "C", {40, 10});
    LayoutRebuilder::ForceRebuildLayoutImmediate(*row);
    EXPECT_EQ(LeftTop(*a), Vec2(10, 42.5f));
    EXPECT_EQ(LeftTop(*b), Vec2(66, 37.5f));
    EXPECT_EQ(LeftTop(*c), Vec2(152, 47.5f));
    EXPECT_EQ(a->rect().size(), Vec2(50, 20));  // sizes are left alone

    // Forced expansion shares the surplus as cells; centred children sit in the middle of theirs.
    group->childForceExpandWidth = true;
    group->childAlignment = TextAnchor::UpperCenter;
    LayoutRebuilder::ForceRebuildLayoutImmediate(*row);
    float cell = (400 - 10 - 12 - 170) / 3.0f;
    EXPECT_NEAR(LeftTop(*a).x, 10 + cell * 0.5f, 1e-3);
    EXPECT_NEAR(LeftTop(*b).x, 10 + (50 + cell) + 6 + cell * 0.5f, 1e-3);
    EXPECT_NEAR(LeftTop(*a).y, 5, 1e-3);

    // An inactive child takes no place.
    b->gameObject().SetActive(false);
    group->childForceExpandWidth = false;
    group->childAlignment = TextAnchor::UpperLeft;
    LayoutRebuilder::ForceRebuildLayoutImmediate(*row);
    EXPECT_EQ(LeftTop(*c).x, 10 + 50 + 6);
}

TEST_F(LayoutTest, ControlledSizesShareSurplusByFlexibility) {
    GameObject* canvas = MakeCanvas();
    RectTransform* row = MakeRect("Row", canvas, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {400, 60});
    auto* group = row->gameObject().AddComponent<HorizontalLayoutGroup>();
    group->childForceExpandWidth = false;
    group->childForceExpandHeight = true;
    RectTransform* a = Child(&row->gameObject(), "A", {1, 1});
    RectTransform* b = Child(&row->gameObject(), "B", {1, 1});
    auto* la = a->gameObject().AddComponent<LayoutElement>();
    la->SetMinWidth(20);
    la->SetPreferredWidth(100);
    auto* lb = b->gameObject().AddComponent<LayoutElement>();
    lb->SetMinWidth(10);
    lb->SetPreferredWidth(50);
    lb->SetFlexibleWidth(1);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*row);
    EXPECT_EQ(a->rect().size(), Vec2(100, 60));
    EXPECT_EQ(b->rect().size(), Vec2(300, 60));
    EXPECT_EQ(LeftTop(*b).x, 100);
    // Narrower than preferred: sizes between minimum and preferred in the same proportion.
    row->SetSizeDelta({90, 60});
    LayoutRebuilder::ForceRebuildLayoutImmediate(*row);
    float t = (90.0f - 30.0f) / (150.0f - 30.0f);
    EXPECT_NEAR(a->rect().width, 20 + 80 * t, 1e-3);
    EXPECT_NEAR(b->rect().width, 10 + 40 * t, 1e-3);
    // A layout element that opts out is left where it is.
    la->ignoreLayout = true;
    a->SetSizeDelta({5, 5});
    LayoutRebuilder::ForceRebuildLayoutImmediate(*row);
    EXPECT_EQ(a->rect().size(), Vec2(5, 5));
    EXPECT_EQ(LeftTop(*b).x, 0);
}

TEST_F(LayoutTest, ColumnWithSizeFitterGrowsWithItsChildren) {
    GameObject* canvas = MakeCanvas();
    RectTransform* list = MakeRect("List", canvas, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {10, 10});
    auto* column = list->gameObject().AddComponent<VerticalLayoutGroup>();
    column->padding = {4, 6, 10, 10};
    column->spacing = 5;
    column->childForceExpandWidth = column->childForceExpandHeight = false;
    auto* fitter = list->gameObject().AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (Vec2 pref : {Vec2(120, 30), Vec2(80, 40)}) {
        auto* e = Child(&list->gameObject(), "Item", {1, 1})->gameObject().AddComponent<LayoutElement>();
        e->SetPreferredWidth(pref.x);
        e->SetPreferredHeight(pref.y);
    }
    LayoutRebuilder::ForceRebuildLayoutImmediate(*list);
    EXPECT_EQ(list->rect().size(), Vec2(4 + 120 + 6, 10 + 30 + 5 + 40 + 10));
    RectTransform* second = list->transform().GetChild(1)->gameObject().GetComponent<RectTransform>();
    EXPECT_EQ(LeftTop(*second), Vec2(4, 10 + 30 + 5));
    EXPECT_EQ(second->rect().size(), Vec2(80, 40));
    // Anchored top-left, the list keeps its top-left corner while it grows.
    Vec3 c[4];
    list->GetWorldCorners(c);
    EXPECT_EQ(Vec2(c[1]), Vec2(0, 600));
}

TEST_F(LayoutTest, RowsOfNativeSizeGlyphsStackCentred) {
    // The arrangement of sprite-font texts: a fitted column of rows, each a row of images at native size.
    auto texture = std::make_shared<Texture>(64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 255));
    auto glyph = Sprite::Create(texture, {0, 0, 10, 16});
    GameObject* canvas = MakeCanvas();
    RectTransform* label = MakeRect("Label", canvas, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100});
    auto* column = label->gameObject().AddComponent<VerticalLayoutGroup>();
    column->childForceExpandWidth = column->childForceExpandHeight = false;
    column->childAlignment = TextAnchor::UpperCenter;
    column->spacing = 10;
    auto* fitter = label->gameObject().AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<RectTransform*> rows;
    for (int glyphs : {2, 1}) {
        RectTransform* row = Child(&label->gameObject(), "Row", {100, 100});
        auto* h = row->gameObject().AddComponent<HorizontalLayoutGroup>();
        h->childForceExpandWidth = h->childForceExpandHeight = false;
        h->childAlignment = TextAnchor::UpperCenter;
        h->spacing = 4;
        for (int i = 0; i < glyphs; ++i) {
            auto* img = Child(&row->gameObject(), "Glyph", {1, 1})->gameObject().AddComponent<Image>();
            img->sprite = glyph;
        }
        rows.push_back(row);
    }
    LayoutRebuilder::ForceRebuildLayoutImmediate(*label);
    EXPECT_EQ(label->rect().size(), Vec2(24, 16 + 10 + 16));
    EXPECT_EQ(rows[0]->rect().size(), Vec2(24, 16));
    EXPECT_EQ(rows[1]->rect().size(), Vec2(10, 16));
    EXPECT_EQ(LeftTop(*rows[1]), Vec2(7, 26));
    RectTransform* second = rows[0]->transform().GetChild(1)->gameObject().GetComponent<RectTransform>();
    EXPECT_EQ(LeftTop(*second), Vec2(14, 0));
    EXPECT_EQ(second->rect().size(), Vec2(10, 16));
}

}  // namespace
}  // namespace engine::test
