#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/menus/FontNames.h"
#include "game/menus/UIBitmapFont.h"
#include "game/menus/UIBitmapFontController.h"

namespace ringline {
namespace {

using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Transform;
using engine::Vec2;
using engine::Vec4;

// Glyphs of known sizes (pixels = canvas units at 100 pixels per unit): A 10x20, B 12x20, C 8x20, space 6x20.
std::shared_ptr<engine::Sprite> Glyph(const std::string& name, float width, Vec2 pivot = {0.5f, 0.5f}) {
    static auto texture = engine::Texture::Solid(64, 64, {1, 1, 1, 1});
    auto s = engine::Sprite::Create(texture, {0, 0, width, 20}, pivot, 100.0f);
    s->name = name;
    return s;
}

FontType TestFont() {
    FontType f;
    f.fontName = "Test";
    f.fontCharacters = {Glyph("65", 10), Glyph("66", 12), Glyph("67", 8), Glyph("32", 6)};
    return f;
}

class UIBitmapFontTest : public ::testing::Test {
  protected:
    UIBitmapFontTest() {
        controller = GameObject::Create("Fonts")->AddComponent<UIBitmapFontController>();
        controller->fonts = {TestFont()};
    }

    UIBitmapFont* MakeLabel(const char* name = "Label") {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<RectTransform>();
        return go->AddComponent<UIBitmapFont>();
    }

    // Rows still in place (a replaced row is inactive until the end of the frame removes it).
    static std::vector<Transform*> Rows(const UIBitmapFont& label) {
        std::vector<Transform*> rows;
        for (Transform* t : label.transform().Children())
            if (t->gameObject().activeSelf()) rows.push_back(t);
        return rows;
    }
    // Each row as the characters its glyph sprites draw.
    static std::vector<std::string> RowTexts(const UIBitmapFont& label) {
        std::vector<std::string> out;
        for (Transform* row : Rows(label)) {
            std::string s;
            for (Transform* g : row->Children())
                s.push_back(
                    static_cast<char>(std::stoi(g->gameObject().GetComponent<Image>()->sprite->name)));
            out.push_back(s);
        }
        return out;
    }
    static std::vector<Image*> Glyphs(const UIBitmapFont& label) {
        std::vector<Image*> out;
        for (Transform* row : Rows(label))
            for (Transform* g : row->Children()) out.push_back(g->gameObject().GetComponent<Image>());
        return out;
    }
    // Left edge within the row, top edge within the label: what the layout placed.
    static float Left(const Transform& t) {
        return t.localPosition().x + t.gameObject().GetComponent<RectTransform>()->rect().xMin();
    }
    static float Top(const Transform& t) {
        return t.localPosition().y + t.gameObject().GetComponent<RectTransform>()->rect().yMax();
    }

    engine::World world;
    UIBitmapFontController* controller = nullptr;
};

TEST_F(UIBitmapFontTest, CreationPreparesLayoutAndDrawsNothing) {
    GameObject* go = GameObject::Create("Label");
    go->AddComponent<RectTransform>();
    go->AddComponent<engine::HorizontalLayoutGroup>();
    auto* label = go->AddComponent<UIBitmapFont>();

    EXPECT_EQ(label->fontController.get(), controller);
    EXPECT_EQ(go->GetComponent<engine::HorizontalLayoutGroup>(), nullptr);
    auto* column = go->GetComponent<engine::VerticalLayoutGroup>();
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(label->layoutGroup.get(), column);
    EXPECT_FALSE(column->childForceExpandWidth);
    EXPECT_FALSE(column->childForceExpandHeight);
    EXPECT_EQ(column->childAlignment, engine::TextAnchor::UpperCenter);
    auto* fitter = go->GetComponent<engine::ContentSizeFitter>();
    ASSERT_NE(fitter, nullptr);
    EXPECT_EQ(label->contentFilter.get(), fitter);
    EXPECT_EQ(fitter->horizontalFit, engine::ContentSizeFitter::FitMode::PreferredSize);
    EXPECT_EQ(fitter->verticalFit, engine::ContentSizeFitter::FitMode::PreferredSize);
    EXPECT_EQ(go->transform().childCount(), 0);

    // A group and fitter the object already has are kept as they are.
    GameObject* other = GameObject::Create("Other");
    other->AddComponent<RectTransform>();
    auto* own = other->AddComponent<engine::VerticalLayoutGroup>();
    own->childAlignment = engine::TextAnchor::LowerRight;
    auto* second = other->AddComponent<UIBitmapFont>();
    EXPECT_EQ(second->layoutGroup.get(), own);
    EXPECT_EQ(own->childAlignment, engine::TextAnchor::LowerRight);
    EXPECT_EQ(other->GetComponents<engine::VerticalLayoutGroup>().size(), 1u);
}

TEST_F(UIBitmapFontTest, MakesItsOwnControllerWhenTheSceneHasNone) {
    engine::Object::DestroyImmediate(&controller->gameObject());
    UIBitmapFont* label = MakeLabel();
    ASSERT_TRUE(label->fontController);
    EXPECT_EQ(label->fontController->gameObject().name, "UIBitmapFontController");
    EXPECT_EQ(GameObject::Find("UIBitmapFontController"), &label->fontController->gameObject());
    // A second label shares it.
    EXPECT_EQ(MakeLabel("Second")->fontController.get(), label->fontController.get());
}

TEST_F(UIBitmapFontTest, SplitsIntoTrimmedRows) {
    struct Case {
        const char* text;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"  AB\nC  ", {"AB", "C"}},
        {"AB\r\nC\r\n", {"AB", "C"}},
        {"\t A B \n  C", {"A B", "C"}},
        {"A\n\nB", {"A", "", "B"}},
        {"xyz", {""}},    // nothing of it is in the font: one row without glyphs
        {"AxB", {"AB"}},  // a missing character takes no space
        {"", {""}},
    };
    UIBitmapFont* label = MakeLabel();
    for (const Case& c : cases) {
        label->SetText(c.text);
        EXPECT_EQ(label->text(), c.text);
        EXPECT_EQ(RowTexts(*label), c.rows) << "text \"" << c.text << "\"";
    }
    // Replaced rows are gone after the frame; the glyphs of the last text stay.
    world.Step(0.02f);
    EXPECT_EQ(label->transform().childCount(), 1);
}

TEST_F(UIBitmapFontTest, SameTextRebuildsOnlyWhenForced) {
    UIBitmapFont* label = MakeLabel();
    label->SetText("AB");
    Transform* first = Rows(*label).at(0);

    label->UpdateText("AB", false);
    EXPECT_EQ(Rows(*label).at(0), first);

    label->SetText("AB");
    ASSERT_EQ(Rows(*label).size(), 1u);
    EXPECT_NE(Rows(*label)[0], first);
    EXPECT_FALSE(first->gameObject().activeSelf());

    Transform* second = Rows(*label)[0];
    label->UpdateText("BA", false);
    EXPECT_NE(Rows(*label).at(0), second);
    EXPECT_EQ(RowTexts(*label), std::vector<std::string>{"BA"});
}

TEST_F(UIBitmapFontTest, GlyphObjectsAreReusedThroughThePool) {
    UIBitmapFont* label = MakeLabel();
    label->SetText("ABC");
    std::set<Image*> made;
    for (Image* g : Glyphs(*label)) made.insert(g);
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(controller->transform().childCount(), 0);

    // Fewer glyphs: all come from the pool, the rest wait there.
    label->SetText("C");
    EXPECT_EQ(controller->transform().childCount(), 2);
    for (int round = 0; round < 3; ++round) {
        label->SetText(round % 2 ? "A\nBC" : "CA B");
        world.Step(0.02f);
    }
    std::vector<Image*> now = Glyphs(*label);
    ASSERT_EQ(now.size(), 4u);  // "CA B": the space is a glyph too
    int reused = 0;
    for (Image* g : now) reused += made.count(g) ? 1 : 0;
    EXPECT_EQ(reused, 3);
    EXPECT_EQ(controller->transform().childCount(), 0);
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<Image>().size(), 4u);

    // Another label draws from the same pool.
    label->SetText("");
    UIBitmapFont* other = MakeLabel("Other");
    other->SetText("AB");
    for (Image* g : Glyphs(*other)) EXPECT_TRUE(std::find(now.begin(), now.end(), g) != now.end());
    EXPECT_EQ(controller->transform().childCount(), 2);
}

TEST_F(UIBitmapFontTest, GlyphShowsItsSpriteAtNativeSizeAboutTheSpritePivot) {
    controller->fonts[0].fontCharacters.push_back(Glyph("68", 16, {0.25f, 0.0f}));
    Transform* t = controller->GetSprite(U'D', 0, {1, 0, 0, 1});
    ASSERT_NE(t, nullptr);
    auto* image = t->gameObject().GetComponent<Image>();
    auto* rect = t->gameObject().GetComponent<RectTransform>();
    ASSERT_NE(image, nullptr);
    ASSERT_NE(rect, nullptr);
    EXPECT_NE(t->gameObject().GetComponent<engine::CanvasRenderer>(), nullptr);
    EXPECT_EQ(image->sprite->name, "68");
    EXPECT_FALSE(image->raycastTarget);
    EXPECT_TRUE(image->preserveAspect);
    EXPECT_EQ(image->color, Vec4(1, 0, 0, 1));
    EXPECT_EQ(rect->pivot(), Vec2(0.25f, 0.0f));
    EXPECT_EQ(rect->sizeDelta(), Vec2(16, 20));
}

TEST_F(UIBitmapFontTest, NoGlyphForBadFontIndexOrMissingCharacter) {
    const std::size_t objects = GameObject::FindObjectsOfType<Transform>().size();
    EXPECT_EQ(controller->GetSprite(U'A', -1, {1, 1, 1, 1}), nullptr);
    EXPECT_EQ(controller->GetSprite(U'A', 1, {1, 1, 1, 1}), nullptr);
    EXPECT_EQ(controller->GetSprite(U'Z', 0, {1, 1, 1, 1}), nullptr);
    controller->fonts.clear();
    EXPECT_EQ(controller->GetSprite(U'A', 0, {1, 1, 1, 1}), nullptr);
    EXPECT_EQ(GameObject::FindObjectsOfType<Transform>().size(), objects);

    // A label on a font index the controller lacks still lays out its (empty) rows.
    controller->fonts = {TestFont()};
    UIBitmapFont* label = MakeLabel();
    label->fontIndex = 3;
    label->SetText("AB\nC");
    EXPECT_EQ(RowTexts(*label), (std::vector<std::string>{"", ""}));
}

TEST_F(UIBitmapFontTest, CharacterMapIsBuiltOnceAndRefusesBadNames) {
    FontType font = TestFont();
    EXPECT_FALSE(font.dict.has_value());
    ASSERT_NE(font.SpriteFor(U'B'), nullptr);
    ASSERT_TRUE(font.dict.has_value());
    EXPECT_EQ(font.dict->size(), 4u);
    // Built once: a sprite added later is not seen until the map is built again.
    font.fontCharacters.push_back(Glyph("68", 4));
    EXPECT_EQ(font.SpriteFor(U'D'), nullptr);
    EXPECT_TRUE(font.CreateDictionary());
    EXPECT_NE(font.SpriteFor(U'D'), nullptr);

    for (const char* bad : {"A", "-65", "6 5", "0x41", "", "99999999999"}) {
        engine::LogCapture log;
        FontType broken = TestFont();
        broken.fontName = "Broken";
        broken.fontCharacters.push_back(Glyph(bad, 4));
        EXPECT_FALSE(broken.CreateDictionary()) << bad;
        EXPECT_EQ(broken.SpriteFor(U'A'), nullptr) << bad;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << bad;
    }
    engine::LogCapture log;
    FontType twice = TestFont();
    twice.fontCharacters.push_back(Glyph("65", 4));
    EXPECT_FALSE(twice.CreateDictionary());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "[UIBitmapFont] Font \"Test\": sprite name \"65\" is used twice"));
}

TEST_F(UIBitmapFontTest, ColorRetintsAtOnceWhileCrossFadesLeaveItAlone) {
    UIBitmapFont* label = MakeLabel();
    label->SetText("AB\nC");
    const Vec4 green{0, 1, 0, 1};
    label->SetColor(green);
    EXPECT_EQ(label->color(), green);
    for (Image* g : Glyphs(*label)) EXPECT_EQ(g->color, green);
    label->SetText("CA");
    for (Image* g : Glyphs(*label)) EXPECT_EQ(g->color, green);

    label->CrossFadeColor({1, 0, 0, 0.5f}, 1.0f, false, true);
    world.RunFrames(25, 0.02f);  // half-way
    for (Image* g : Glyphs(*label)) {
        Vec4 m = g->canvasRenderer().GetColor();
        EXPECT_NEAR(m.y, 0.5f, 0.05f);
        EXPECT_NEAR(m.w, 0.75f, 0.05f);
        EXPECT_EQ(g->color, green);
    }
    world.RunFrames(30, 0.02f);
    for (Image* g : Glyphs(*label)) EXPECT_EQ(g->canvasRenderer().GetColor(), Vec4(1, 0, 0, 0.5f));
    EXPECT_EQ(label->color(), green);

    label->CrossFadeAlpha(0.0f, 0.0f, true);
    for (Image* g : Glyphs(*label)) EXPECT_EQ(g->canvasRenderer().GetColor().w, 0.0f);

    // Glyphs back from the pool look like new ones, not like the faded text they left.
    label->SetText("");
    UIBitmapFont* other = MakeLabel("Other");
    other->SetText("AC");
    for (Image* g : Glyphs(*other)) {
        EXPECT_EQ(g->canvasRenderer().GetColor(), Vec4(1, 1, 1, 1));
        EXPECT_EQ(g->color, Vec4(1, 1, 1, 1));
    }
}

TEST_F(UIBitmapFontTest, SpacingSetsGlyphAndRowGaps) {
    UIBitmapFont* label = MakeLabel();
    label->SetText("AB\nC");
    label->SetSpacing({4, 10});
    EXPECT_EQ(label->spacing(), Vec2(4, 10));
    EXPECT_EQ(label->layoutGroup->spacing, 10.0f);
    for (Transform* row : Rows(*label))
        EXPECT_EQ(row->gameObject().GetComponent<engine::HorizontalLayoutGroup>()->spacing, 4.0f);

    // New rows keep the glyph gap; the layout places glyphs and rows by it.
    label->SetText("ABC\nC A");
    auto* rect = label->GetComponent<RectTransform>();
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    std::vector<Transform*> rows = Rows(*label);
    ASSERT_EQ(rows.size(), 2u);
    std::vector<Transform*> top = rows[0]->Children();
    ASSERT_EQ(top.size(), 3u);
    EXPECT_NEAR(Left(*top[1]) - Left(*top[0]), 10 + 4, 1e-3);
    EXPECT_NEAR(Left(*top[2]) - Left(*top[1]), 12 + 4, 1e-3);
    EXPECT_NEAR(Top(*rows[0]) - Top(*rows[1]), 20 + 10, 1e-3);
    // The label is sized to its rows: the widest row, both rows and the gap.
    EXPECT_NEAR(rect->rect().width, 10 + 12 + 8 + 2 * 4, 1e-3);
    EXPECT_NEAR(rect->rect().height, 20 + 10 + 20, 1e-3);
    EXPECT_NEAR(rows[1]->gameObject().GetComponent<RectTransform>()->rect().width, 8 + 6 + 10 + 2 * 4, 1e-3);
}

TEST(UIBitmapFontBuiltIn, FontsAreDrawnFromTheTrueTypeFont) {
    engine::World world;
    auto* controller = GameObject::Create("Fonts")->AddComponent<UIBitmapFontController>();
    EXPECT_EQ(controller->GetFontNames(), (std::vector<std::string>{"Arial", "SansSerif"}));
    for (FontType& font : controller->fonts) {
        for (char32_t c = 32; c <= 126; ++c)
            EXPECT_NE(font.SpriteFor(c), nullptr) << font.fontName << " " << static_cast<int>(c);
        EXPECT_NE(font.SpriteFor(U'ã'), nullptr);
        EXPECT_EQ(font.SpriteFor(U'\n'), nullptr);
    }
    // The space has width, and the larger font draws larger glyphs.
    auto& arial = controller->fonts[static_cast<int>(FontNames::Arial)];
    auto& sans = controller->fonts[static_cast<int>(FontNames::SansSerif)];
    EXPECT_GT((*arial.SpriteFor(U' '))->rect().width, 0.0f);
    EXPECT_GT((*arial.SpriteFor(U'M'))->rect().height, (*sans.SpriteFor(U'M'))->rect().height);

    GameObject* go = GameObject::Create("Label");
    go->AddComponent<RectTransform>();
    auto* label = go->AddComponent<UIBitmapFont>();
    label->SetText("Olá, maquinista");
    ASSERT_EQ(go->transform().childCount(), 1);
    EXPECT_EQ(go->transform().GetChild(0)->childCount(), 15);
}

}  // namespace
}  // namespace ringline
