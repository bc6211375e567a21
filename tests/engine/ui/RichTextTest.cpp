#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/RichTextLayout.h"
#include "engine/ui/RichTextMarkup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMesh.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace engine::test {
namespace {

RichTextStyle Style(bool bold, bool italic, std::optional<Vec4> color = {}, std::optional<float> size = {}) {
    RichTextStyle s;
    s.bold = bold;
    s.italic = italic;
    s.color = color;
    s.size = size;
    return s;
}

TEST(RichTextMarkup, TagsNestAndWhatIsNoTagShowsAsWritten) {
    const Vec4 red{1, 0, 0, 1};
    const Vec4 halfGreen{0, 1, 0, 128.0f / 255.0f};
    struct Case {
        const char* text;
        std::vector<RichTextRun> runs;
    };
    const Case cases[] = {
        {"plain", {{"plain", {}}}},
        {"a <b>bold</b> word", {{"a ", {}}, {"bold", Style(true, false)}, {" word", {}}}},
        {"<b>B<i>BI<color=red>R</color></i></b><I>i</I>",
         {{"B", Style(true, false)},
          {"BI", Style(true, true)},
          {"R", Style(true, true, red)},
          {"i", Style(false, true)}}},
        {"<color=#00FF0080>g</color><size=30>big<size=8>s</size>b</size>",
         {{"g", Style(false, false, halfGreen)},
          {"big", Style(false, false, {}, 30.0f)},
          {"s", Style(false, false, {}, 8.0f)},
          {"b", Style(false, false, {}, 30.0f)}}},
        // Unknown tags, bad values, a lone '<' and unbalanced or crossed tags stay text.
        {"<u>x</u> <color=#12345>y</color> <size=0>z</size> 1 < 2",
         {{"<u>x</u> <color=#12345>y</color> <size=0>z</size> 1 < 2", {}}}},
        {"<b>open only", {{"<b>open only", {}}}},
        {"close only</i>", {{"close only</i>", {}}}},
        {"<b>x<i>y</b>z</i>", {{"<b>x", {}}, {"y</b>z", Style(false, true)}}},
        {"<color=nosuchcolour>n</color>", {{"<color=nosuchcolour>n</color>", {}}}},
        {"<b></b>", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RichTextMarkup::Parse(c.text), c.runs);
    }
    EXPECT_EQ(RichTextMarkup::ParseColor("#FFa500"), (Vec4{1, 165.0f / 255.0f, 0, 1}));
    EXPECT_EQ(RichTextMarkup::ParseColor("Orange"), RichTextMarkup::ParseColor("#ffa500"));
    EXPECT_FALSE(RichTextMarkup::ParseColor("#ffa50g"));
    EXPECT_EQ(RichTextMarkup::PlainText(RichTextMarkup::Parse("<b>Fuel</b> <i>can</i> <x>")), "Fuel can <x>");
}

TEST(RichTextLayout, SizesSetTheLineAndBoldWidensWrapsAndAlignsLikePlainText) {
    const Font* font = Font::Default().get();
    ASSERT_NE(font, nullptr);
    RichTextLayout::Settings st;
    st.font = font;
    st.fontSize = 20;
    st.extents = {400, 200};
    st.horizontalOverflow = HorizontalWrapMode::Overflow;

    // Untagged text lays out as a plain text does.
    TextGenerationSettings plain;
    plain.font = font;
    plain.fontSize = 20;
    plain.extents = st.extents;
    plain.horizontalOverflow = HorizontalWrapMode::Overflow;
    const auto same = RichTextLayout::Generate(RichTextMarkup::Parse("Boston to Denver"), st);
    const auto reference = TextGenerator::Generate("Boston to Denver", plain);
    ASSERT_EQ(same.glyphs.size(), reference.glyphs.size());
    for (std::size_t i = 0; i < same.glyphs.size(); ++i) {
        EXPECT_NEAR(same.glyphs[i].pen.x, reference.glyphs[i].pen.x, 1e-3f) << i;
        EXPECT_NEAR(same.glyphs[i].pen.y, reference.glyphs[i].pen.y, 1e-3f) << i;
    }

    const auto bold = RichTextLayout::Generate(RichTextMarkup::Parse("<b>Boston to Denver</b>"), st);
    EXPECT_GT(bold.maxLineWidth, same.maxLineWidth + 10 * RichTextLayout::BoldExtra(20) - 1e-3f);

    // A large run makes its line taller and moves its baseline down; the small line keeps its own.
    const auto mixed = RichTextLayout::Generate(RichTextMarkup::Parse("a<size=40>B</size>\nc"), st);
    ASSERT_EQ(mixed.lineCount, 2);
    EXPECT_NEAR(mixed.glyphs[0].pen.y, -font->ascent() * 40, 1e-3f);
    EXPECT_NEAR(mixed.glyphs[1].pen.y, mixed.glyphs[0].pen.y, 1e-4f);
    EXPECT_NEAR(mixed.glyphs[2].pen.y, -font->lineHeight() * 40 - font->ascent() * 20, 1e-3f);
    EXPECT_NEAR(mixed.height, font->lineHeight() * 60, 1e-2f);
    EXPECT_EQ(mixed.glyphs[1].size, 40.0f);

    // Wrapping at spaces across styles, centred lines, and truncation to whole lines.
    st.horizontalOverflow = HorizontalWrapMode::Wrap;
    st.extents = {90, 200};
    st.alignment = TextAnchor::UpperCenter;
    const auto wrapped = RichTextLayout::Generate(RichTextMarkup::Parse("<b>one</b> <i>two</i> three"), st);
    EXPECT_EQ(wrapped.lineCount, 2);
    EXPECT_LE(wrapped.maxLineWidth, 90.0f);
    EXPECT_GT(wrapped.glyphs[0].pen.x, 0.0f);
    st.extents = {90, font->lineHeight() * 20 * 1.5f};
    const auto cut = RichTextLayout::Generate(RichTextMarkup::Parse("<b>one</b> <i>two</i> three"), st);
    EXPECT_EQ(cut.lineCount, 1);
    EXPECT_TRUE(cut.truncated);
}

class RichTextTest : public UiTestWorld {};

TEST_F(RichTextTest, MeshCarriesTagColoursBoldCopiesAndItalicLean) {
    GameObject* canvas = MakeCanvas();
    RectTransform* rect =
        MakeRect("Label", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 60});
    auto* label = rect->gameObject().AddComponent<RichText>();
    label->fontSize = 24;
    label->color = {1, 1, 1, 1};
    auto quads = [&](const std::string& text) {
        label->text = text;
        UiMesh mesh;
        label->PopulateMesh(mesh, 1.0f);
        return mesh;
    };
    const UiMesh plain = quads("I");
    ASSERT_EQ(plain.vertices.size(), 4u);
    EXPECT_EQ(plain.vertices[0].color, (Vec4{1, 1, 1, 1}));
    // The vertical stroke: both left corners share x when upright.
    EXPECT_NEAR(plain.vertices[0].position.x, plain.vertices[1].position.x, 1e-4f);

    const UiMesh red = quads("<color=#ff000080>I</color>");
    EXPECT_EQ(red.vertices[0].color, (Vec4{1, 0, 0, 128.0f / 255.0f}));
    const UiMesh bold = quads("<b>I</b>");
    ASSERT_EQ(bold.vertices.size(), 12u);
    EXPECT_NEAR(bold.vertices[8].position.x - bold.vertices[0].position.x, RichTextLayout::BoldExtra(24),
                1e-4f);
    const UiMesh italic = quads("<i>I</i>");
    ASSERT_EQ(italic.vertices.size(), 4u);
    const float height = italic.vertices[1].position.y - italic.vertices[0].position.y;
    EXPECT_NEAR(italic.vertices[1].position.x - italic.vertices[0].position.x,
                height * RichText::ITALIC_SHEAR, 1e-3f);
    // The tags take no room: the label says what it shows.
    label->text = "<b>Fuel</b> <size=30>can</size>";
    EXPECT_EQ(label->plainText(), "Fuel can");
    EXPECT_GT(label->preferredWidth(), 0.0f);
}

}  // namespace
}  // namespace engine::test
