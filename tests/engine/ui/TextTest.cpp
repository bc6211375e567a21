#include <gtest/gtest.h>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Font.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace engine::test {
namespace {

class TextTest : public UiTestWorld {
  protected:
    void SetUp() override {
        UiTestWorld::SetUp();
        font = Font::Default();
        ASSERT_NE(font, nullptr) << "DejaVu Sans is needed (package fonts-dejavu-core)";
    }
    // Width of a run of characters as the generator measures it.
    float Width(const std::u32string& s, float size) const {
        float w = 0;
        int prev = -1;
        for (char32_t c : s) {
            int g = font->GlyphIndex(c);
            if (prev >= 0) w += font->Kerning(prev, g) * size;
            w += font->Advance(g) * size;
            prev = g;
        }
        return w;
    }
    TextGenerationSettings Settings(Vec2 extents, float size = 20) const {
        TextGenerationSettings st;
        st.font = font.get();
        st.fontSize = size;
        st.extents = extents;
        return st;
    }
    static std::string LineText(const TextGenerator::Result& r, int line) {
        std::string s;
        const auto& l = r.lines[line];
        for (int i = l.firstGlyph; i < l.firstGlyph + l.glyphCount; ++i)
            s += static_cast<char>(r.glyphs[i].codepoint);
        return s;
    }
    std::shared_ptr<Font> font;
};

TEST_F(TextTest, FontMetricsAndMeasurement) {
    EXPECT_GT(font->ascent(), 0.5f);
    EXPECT_LT(font->descent(), 0.0f);
    EXPECT_FALSE(font->HasGlyph(0x10FFFD));
    EXPECT_TRUE(font->HasGlyph(U'ã'));
    auto st = Settings({1000, 100});
    EXPECT_FLOAT_EQ(TextGenerator::PreferredWidth("AVA", st), Width(U"AVA", 20));
    EXPECT_LT(Width(U"AV", 20),
              (font->Advance(font->GlyphIndex('A')) + font->Advance(font->GlyphIndex('V'))) * 20);
    // Two lines, one of them the widest.
    EXPECT_FLOAT_EQ(TextGenerator::PreferredWidth("ab\nabcd", st), Width(U"abcd", 20));
    EXPECT_FLOAT_EQ(TextGenerator::PreferredHeight("ab\nabcd\n", st), 3 * font->lineHeight() * 20);
    EXPECT_EQ(TextGenerator::Decode("S\xC3\xA3o"), std::u32string(U"São"));
    EXPECT_EQ(TextGenerator::Decode("a\xFF"
                                    "b\xE2\x82"),
              std::u32string(U"a\uFFFDb\uFFFD\uFFFD"));
}

TEST_F(TextTest, LinesBreakAtSpacesInsideLongWordsAndAtLineFeeds) {
    const float size = 20;
    float fits = Width(U"aaa bbb", size) + 0.5f;
    auto r = TextGenerator::Generate("aaa bbb ccc", Settings({fits, 500}, size));
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(LineText(r, 0), "aaa bbb");
    EXPECT_EQ(LineText(r, 1), "ccc");
    EXPECT_FLOAT_EQ(r.lines[0].width, Width(U"aaa bbb", size));
    // A word wider than the line breaks between its characters.
    r = TextGenerator::Generate("abcdefghij", Settings({Width(U"abcd", size) + 0.5f, 500}, size));
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_EQ(LineText(r, 0), "abcd");
    EXPECT_EQ(LineText(r, 2), "ij");
    // Line feeds, with or without carriage returns, and an empty line between.
    for (const char* s : {"Las\nVegas\n\nX", "Las\r\nVegas\r\n\r\nX"}) {
        r = TextGenerator::Generate(s, Settings({500, 500}, size));
        ASSERT_EQ(r.lines.size(), 4u) << s;
        EXPECT_EQ(LineText(r, 1), "Vegas");
        EXPECT_EQ(r.lines[2].glyphCount, 0);
        EXPECT_FLOAT_EQ(r.lines[3].baseline - r.lines[0].baseline, -3 * font->lineHeight() * size);
    }
    // Without wrapping only line feeds break.
    auto st = Settings({10, 500}, size);
    st.horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ(TextGenerator::Generate("aaa bbb ccc", st).lines.size(), 1u);
}

TEST_F(TextTest, AlignmentAndTruncation) {
    const float size = 20, lineH = font->lineHeight() * size;
    auto st = Settings({300, 100}, size);
    st.alignment = TextAnchor::MiddleCenter;
    auto r = TextGenerator::Generate("Hi", st);
    float w = Width(U"Hi", size);
    EXPECT_NEAR(r.glyphs[0].pen.x, (300 - w) / 2, 1e-3);
    float top = -(100 - lineH) / 2;
    EXPECT_NEAR(r.lines[0].baseline, top - font->ascent() * size, 1e-3);
    st.alignment = TextAnchor::LowerRight;
    r = TextGenerator::Generate("Hi", st);
    EXPECT_NEAR(r.glyphs[0].pen.x, 300 - w, 1e-3);
    EXPECT_NEAR(r.lines[0].baseline, -(100 - lineH) - font->ascent() * size, 1e-3);
    // Only whole lines fit; overflow shows them all.
    st = Settings({300, lineH * 1.5f}, size);
    r = TextGenerator::Generate("one\ntwo\nthree", st);
    EXPECT_EQ(r.lines.size(), 1u);
    EXPECT_TRUE(r.truncated);
    st.verticalOverflow = VerticalWrapMode::Overflow;
    EXPECT_EQ(TextGenerator::Generate("one\ntwo\nthree", st).lines.size(), 3u);
}

TEST_F(TextTest, TextComponentMeshBestFitAndSizeFitter) {
    GameObject* canvas = MakeCanvas("Canvas", 2.0f);
    RectTransform* r = MakeRect("Label", canvas, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 40});
    auto* text = r->gameObject().AddComponent<Text>();
    text->text = "Route #1 of 10";
    text->fontSize = 20;
    UiMesh mesh;
    text->PopulateMesh(mesh, 2.0f);
    EXPECT_EQ(mesh.indices.size(), 6u * 11u);  // every character but the three spaces
    for (const auto& v : mesh.vertices) {
        EXPECT_GE(v.position.x, -100.5f);
        EXPECT_LE(v.position.y, 20.5f);
    }
    // Best fit shrinks a long text into the rectangle.
    text->text = "A rather long station name";
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 6;
    text->resizeTextMaxSize = 40;
    int used = text->fontSizeUsed();
    EXPECT_LT(used, 20);
    EXPECT_FALSE(text->layout().truncated);
    EXPECT_LE(text->layout().maxLineWidth, 200.0f);
    EXPECT_GE(used, 6);
    // A fitted text grows with its words.
    text->resizeTextForBestFit = false;
    text->text = "one two three four";
    auto* fitter = r->gameObject().AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    r->SetSizeDelta({Width(U"three four", 20) + 1, 10});
    LayoutRebuilder::ForceRebuildLayoutImmediate(*r);
    EXPECT_NEAR(r->rect().height, 2 * font->lineHeight() * 20, 1e-3);
}

}  // namespace
}  // namespace engine::test
