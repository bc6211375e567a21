#include "engine/ui/RichTextLayout.h"

#include <algorithm>

#include "engine/ui/Font.h"

namespace engine {
namespace {

struct Char {
    char32_t c;
    int run;
    float size;
    int glyph;
    // Bold characters advance a little further.
    float advance;
    // Against the previous character of the same run; applies only when both share a line.
    float kerning;
};

std::vector<Char> Characters(const std::vector<RichTextRun>& runs, const RichTextLayout::Settings& st) {
    const Font& font = *st.font;
    std::vector<Char> chars;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const RichTextStyle& style = runs[r].style;
        const float size = style.size.value_or(st.fontSize);
        int prev = -1;
        for (char32_t c : TextGenerator::Decode(runs[r].text)) {
            if (c == U'\r') continue;
            if (c == U'\t') c = U' ';
            const int g = font.GlyphIndex(c);
            float advance = font.Advance(g) * size;
            if (style.bold && c != U' ') advance += RichTextLayout::BoldExtra(size);
            const float kerning = prev >= 0 ? font.Kerning(prev, g) * size : 0.0f;
            chars.push_back({c, static_cast<int>(r), size, g, advance, kerning});
            prev = c == U'\n' ? -1 : g;
        }
    }
    return chars;
}

struct Line {
    std::size_t begin, end;  // characters [begin, end) that are drawn
};

// Paragraphs at line breaks, then greedy wrapping: a line breaks at its last space run, or between
// characters when one word is wider than the line. Spaces where a line breaks are dropped.
std::vector<Line> BreakLines(const std::vector<Char>& chars, const RichTextLayout::Settings& st) {
    std::vector<Line> lines;
    const bool wrap = st.horizontalOverflow == HorizontalWrapMode::Wrap;
    const float limit = st.extents.x + 1e-3f;
    std::size_t p = 0;
    while (p <= chars.size()) {
        std::size_t para = p;
        while (para < chars.size() && chars[para].c != U'\n') ++para;
        std::size_t start = p;
        while (true) {
            float x = 0.0f;
            std::size_t i = start, lineEnd = para, nextStart = para;
            std::size_t spaceRunStart = para, breakAt = para;
            bool sawSpace = false;
            for (; i < para; ++i) {
                const Char& ch = chars[i];
                const float step = ch.advance + (i > start ? ch.kerning : 0.0f);
                if (wrap && ch.c != U' ' && i > start && x + step > limit) {
                    if (sawSpace && spaceRunStart > start) {
                        lineEnd = spaceRunStart;
                        nextStart = breakAt;
                    } else {
                        lineEnd = i;
                        nextStart = i;
                    }
                    break;
                }
                if (ch.c == U' ') {
                    if (i == start || chars[i - 1].c != U' ') spaceRunStart = i;
                    breakAt = i + 1;
                    sawSpace = true;
                }
                x += step;
            }
            lines.push_back({start, lineEnd});
            if (nextStart >= para) break;
            start = nextStart;
        }
        p = para + 1;
    }
    return lines;
}

}  // namespace

RichTextLayout::Result RichTextLayout::Generate(const std::vector<RichTextRun>& runs, const Settings& st) {
    Result r;
    if (!st.font || st.fontSize <= 0.0f) return r;
    const Font& font = *st.font;
    const std::vector<Char> chars = Characters(runs, st);
    const std::vector<Line> lines = BreakLines(chars, st);

    struct Metrics {
        float ascent, height;
    };
    std::vector<Metrics> metrics;
    for (const Line& line : lines) {
        // An empty line is as tall as the size in force where it stands.
        float largest = line.begin < chars.size() && line.begin == line.end ? chars[line.begin].size : 0.0f;
        for (std::size_t i = line.begin; i < line.end; ++i) largest = std::max(largest, chars[i].size);
        if (largest <= 0.0f) largest = st.fontSize;
        metrics.push_back({font.ascent() * largest, font.lineHeight() * largest * st.lineSpacing});
    }

    std::size_t shown = lines.size();
    float height = 0.0f;
    if (st.verticalOverflow == VerticalWrapMode::Truncate) {
        shown = 0;
        // Only whole lines are kept.
        while (shown < lines.size() &&
               height + metrics[shown].height <= st.extents.y + metrics[shown].height * 0.01f)
            height += metrics[shown++].height;
        r.truncated = shown < lines.size();
    } else {
        for (const Metrics& m : metrics) height += m.height;
    }
    r.lineCount = static_cast<int>(shown);
    r.height = height;

    const Vec2 anchor = AnchorFraction(st.alignment);
    float top = -(st.extents.y - height) * anchor.y;
    for (std::size_t li = 0; li < shown; ++li) {
        const Line& line = lines[li];
        const float baseline = top - metrics[li].ascent;
        top -= metrics[li].height;
        float x = 0.0f, width = 0.0f;
        const std::size_t first = r.glyphs.size();
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Char& ch = chars[i];
            if (i > line.begin) x += ch.kerning;
            r.glyphs.push_back({ch.glyph, ch.c, {x, baseline}, ch.size, ch.run});
            x += ch.advance;
            if (ch.c != U' ') width = x;
        }
        const float offset = (st.extents.x - width) * anchor.x;
        for (std::size_t g = first; g < r.glyphs.size(); ++g) r.glyphs[g].pen.x += offset;
        r.maxLineWidth = std::max(r.maxLineWidth, width);
    }
    return r;
}

}  // namespace engine
