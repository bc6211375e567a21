#include "engine/ui/TextGenerator.h"

#include <algorithm>

#include "engine/ui/Font.h"

namespace engine {

std::u32string TextGenerator::Decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || (extra > 0 && i + extra >= s.size())) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

float TextGenerator::LineHeight(const TextGenerationSettings& st) {
    if (!st.font) return 0.0f;
    return st.font->lineHeight() * st.fontSize * st.lineSpacing;
}

namespace {
struct RawLine {
    std::size_t begin, end;  // code points [begin, end) that are drawn
};

// Splits paragraphs into lines. Spaces where a line breaks are dropped; a word wider than the
// whole line breaks between characters.
std::vector<RawLine> BreakLines(const std::u32string& text, const TextGenerationSettings& st) {
    std::vector<RawLine> lines;
    const Font& font = *st.font;
    const bool wrap = st.horizontalOverflow == HorizontalWrapMode::Wrap;
    const float limit = st.extents.x + 1e-3f;
    std::size_t p = 0;
    while (p <= text.size()) {
        std::size_t para = text.find(U'\n', p);
        if (para == std::u32string::npos) para = text.size();
        std::size_t start = p;
        while (true) {
            float x = 0.0f;
            int prev = -1;
            std::size_t i = start;
            std::size_t lineEnd = para, nextStart = para;
            std::size_t spaceRunStart = std::u32string::npos, breakAt = std::u32string::npos;
            while (i < para) {
                char32_t c = text[i];
                int g = font.GlyphIndex(c);
                float adv = font.Advance(g) * st.fontSize;
                if (prev >= 0) adv += font.Kerning(prev, g) * st.fontSize;
                if (wrap && c != U' ' && i > start && x + adv > limit) {
                    if (breakAt != std::u32string::npos && breakAt > start && spaceRunStart > start) {
                        lineEnd = spaceRunStart;
                        nextStart = breakAt;
                    } else {
                        lineEnd = i;
                        nextStart = i;
                    }
                    break;
                }
                if (c == U' ') {
                    if (i == start || text[i - 1] != U' ') spaceRunStart = i;
                    breakAt = i + 1;
                }
                x += adv;
                prev = g;
                ++i;
            }
            lines.push_back({start, lineEnd});
            if (nextStart >= para) break;
            start = nextStart;
        }
        p = para + 1;
    }
    return lines;
}

// Pen positions of one line's code points from x = 0; returns the width without trailing spaces.
float PlaceLine(const std::u32string& text, RawLine line, const TextGenerationSettings& st,
                std::vector<TextGenerator::Glyph>* out) {
    const Font& font = *st.font;
    float x = 0.0f, visible = 0.0f;
    int prev = -1;
    for (std::size_t i = line.begin; i < line.end; ++i) {
        char32_t c = text[i];
        int g = font.GlyphIndex(c);
        if (prev >= 0) x += font.Kerning(prev, g) * st.fontSize;
        if (out) out->push_back({g, c, {x, 0.0f}});
        x += font.Advance(g) * st.fontSize;
        if (c != U' ') visible = x;
        prev = g;
    }
    return visible;
}

std::u32string Clean(std::string_view utf8) {
    std::u32string text = TextGenerator::Decode(utf8);
    std::erase(text, U'\r');
    for (auto& c : text)
        if (c == U'\t') c = U' ';
    return text;
}
}  // namespace

TextGenerator::Result TextGenerator::Generate(std::string_view utf8, const TextGenerationSettings& st) {
    Result r;
    if (!st.font || st.fontSize <= 0.0f) return r;
    std::u32string text = Clean(utf8);
    std::vector<RawLine> raw = BreakLines(text, st);
    r.totalLines = static_cast<int>(raw.size());
    const float lineHeight = LineHeight(st);
    std::size_t shown = raw.size();
    if (st.verticalOverflow == VerticalWrapMode::Truncate) {
        // Only whole lines are kept.
        float room = st.extents.y + lineHeight * 0.01f;
        shown = lineHeight > 0 ? static_cast<std::size_t>(std::max(0.0f, room / lineHeight)) : raw.size();
        shown = std::min(shown, raw.size());
        r.truncated = shown < raw.size();
    }
    Vec2 anchor = AnchorFraction(st.alignment);
    float blockHeight = lineHeight * static_cast<float>(shown);
    float top = -(st.extents.y - blockHeight) * anchor.y;
    const float ascent = st.font->ascent() * st.fontSize;
    for (std::size_t li = 0; li < shown; ++li) {
        Line line;
        line.firstGlyph = static_cast<int>(r.glyphs.size());
        line.width = PlaceLine(text, raw[li], st, &r.glyphs);
        line.glyphCount = static_cast<int>(r.glyphs.size()) - line.firstGlyph;
        line.baseline = top - ascent - lineHeight * static_cast<float>(li);
        float offset = (st.extents.x - line.width) * anchor.x;
        for (int g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
            r.glyphs[g].pen.x += offset;
            r.glyphs[g].pen.y = line.baseline;
        }
        r.maxLineWidth = std::max(r.maxLineWidth, line.width);
        r.lines.push_back(line);
    }
    return r;
}

float TextGenerator::PreferredWidth(std::string_view utf8, const TextGenerationSettings& settings) {
    if (!settings.font) return 0.0f;
    TextGenerationSettings st = settings;
    st.horizontalOverflow = HorizontalWrapMode::Overflow;
    std::u32string text = Clean(utf8);
    float widest = 0.0f;
    for (RawLine line : BreakLines(text, st)) widest = std::max(widest, PlaceLine(text, line, st, nullptr));
    return widest;
}

float TextGenerator::PreferredHeight(std::string_view utf8, const TextGenerationSettings& settings) {
    if (!settings.font) return 0.0f;
    std::u32string text = Clean(utf8);
    return LineHeight(settings) * static_cast<float>(BreakLines(text, settings).size());
}

}  // namespace engine
