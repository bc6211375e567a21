#include <gtest/gtest.h>

#include <set>

#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpritePainter.h"
#include "engine/ui/UiSprites.h"

namespace engine::test {
namespace {

// Alpha of a sprite's pixel (x, y from the sprite's bottom left).
float Alpha(const Sprite& s, int x, int y) {
    const Texture& t = *s.texture();
    int tx = static_cast<int>(s.rect().x) + x;
    int ty = t.height() - 1 - (static_cast<int>(s.rect().y) + y);
    return t.GetPixel(tx, ty).w;
}

TEST(SpritesTest, PainterEdgesAreAntiAliasedAndCutOutsClear) {
    SpritePainter p(20, 20);
    p.Fill(Shape::Circle({10, 10}, 5.5f), {1, 0, 0, 1});
    EXPECT_FLOAT_EQ(p.GetPixel(10, 10).w, 1.0f);
    EXPECT_FLOAT_EQ(p.GetPixel(1, 1).w, 0.0f);
    float edge = p.GetPixel(15, 10).w;  // the rim passes through this pixel's centre region
    EXPECT_GT(edge, 0.2f);
    EXPECT_LT(edge, 0.8f);
    p.Erase(Shape::Circle({10, 10}, 2));
    EXPECT_FLOAT_EQ(p.GetPixel(10, 10).w, 0.0f);
    EXPECT_EQ(p.GetPixel(13, 10), Vec4(1, 0, 0, 1));
    // Clear pixels next to a shape carry its colour so filtering does not darken the edge.
    std::vector<std::uint8_t> rgba = p.ToRgba();
    std::size_t i = (static_cast<std::size_t>(19 - 10) * 20 + 17) * 4;
    EXPECT_EQ(rgba[i + 3], 0);
    EXPECT_EQ(rgba[i + 0], 255);
}

TEST(SpritesTest, EveryIconIsDrawnAndIconsDiffer) {
    std::set<std::vector<int>> looks;
    for (int i = 0; i <= static_cast<int>(UiIcon::Play); ++i) {
        auto s = UiSprites::Icon(static_cast<UiIcon>(i), 32, {1, 1, 1, 1});
        ASSERT_EQ(s->NativeSize(), Vec2(32, 32)) << i;
        std::vector<int> coverage;
        int solid = 0;
        for (int y = 0; y < 64; y += 4)
            for (int x = 0; x < 64; x += 4) {
                float a = Alpha(*s, x, y);
                coverage.push_back(a > 0.5f);
                solid += a > 0.5f;
            }
        EXPECT_GT(solid, 256 / 10) << i;
        EXPECT_LT(solid, 256 * 9 / 10) << i;
        // A clear margin: nothing touches the outer pixel frame.
        for (int k = 0; k < 64; ++k) EXPECT_LT(Alpha(*s, k, 0) + Alpha(*s, 0, k), 0.1f) << i;
        looks.insert(coverage);
    }
    EXPECT_EQ(looks.size(), static_cast<std::size_t>(UiIcon::Play) + 1);
    // Cached by parameters.
    EXPECT_EQ(UiSprites::Icon(UiIcon::Bell, 32, {1, 1, 1, 1}),
              UiSprites::Icon(UiIcon::Bell, 32, {1, 1, 1, 1}));
}

TEST(SpritesTest, DialTicksNeedlePivotAndSlicedBorders) {
    DialStyle style;
    style.startDeg = 180;  // the scale starts at the left
    style.sweepDeg = 180;
    auto dial = UiSprites::Dial(100, style);
    const int c = 100;  // centre pixel of the 200-pixel picture
    EXPECT_GT(Alpha(*dial, c, c), 0.99f);
    const Texture& t = *dial->texture();
    auto at = [&](int x, int y) {
        return t.GetPixel(static_cast<int>(dial->rect().x) + x,
                          t.height() - 1 - (static_cast<int>(dial->rect().y) + y));
    };
    EXPECT_GT(at(c - 80, c).x, 0.8f);  // first major tick, white
    EXPECT_LT(at(c - 40, c).x, 0.3f);  // dark face inside the ticks
    auto needle = UiSprites::Needle(80, 8, {1, 0, 0, 1});
    Vec2 pivot = needle->pivot();
    EXPECT_GT(Alpha(*needle, static_cast<int>(pivot.x), static_cast<int>(pivot.y)), 0.99f);
    EXPECT_GT(needle->rect().height - pivot.y, 0.75f * needle->rect().height);  // the blade points up
    auto track = UiSprites::SliderTrack(16, {1, 1, 1, 1});
    EXPECT_EQ(track->border(), Vec4(16, 0, 16, 0));
}

TEST(SpritesTest, FontGlyphSpritesAreNamedByCharacterCode) {
    auto font = Font::Default();
    ASSERT_NE(font, nullptr);
    auto glyphs = UiSprites::FontGlyphs(*font, 20, U"AB 9", {1, 1, 1, 1});
    ASSERT_EQ(glyphs.size(), 4u);
    EXPECT_EQ(glyphs[0]->name, "65");
    EXPECT_EQ(glyphs[2]->name, "32");
    EXPECT_NEAR(glyphs[1]->NativeSize(UiSprites::DENSITY * 100).x / UiSprites::DENSITY,
                font->Advance(font->GlyphIndex('B')) * 20, 1.0f);
    // The space is blank; the letters are not.
    float ink = 0, blank = 0;
    for (int y = 0; y < static_cast<int>(glyphs[0]->rect().height); ++y)
        for (int x = 0; x < static_cast<int>(glyphs[0]->rect().width); ++x) ink += Alpha(*glyphs[0], x, y);
    for (int y = 0; y < static_cast<int>(glyphs[2]->rect().height); ++y)
        for (int x = 0; x < static_cast<int>(glyphs[2]->rect().width); ++x) blank += Alpha(*glyphs[2], x, y);
    EXPECT_GT(ink, 50.0f);
    EXPECT_EQ(blank, 0.0f);
}

}  // namespace
}  // namespace engine::test
