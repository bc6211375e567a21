#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Text::Text(const Text& o)
    : TextGraphic(o),
      resizeTextForBestFit(o.resizeTextForBestFit),
      resizeTextMinSize(o.resizeTextMinSize),
      resizeTextMaxSize(o.resizeTextMaxSize) {}

const TextGenerator::Result& Text::layout() const {
    Vec2 extents = rectTransform().rect().size();
    const Font* f = activeFont();
    Cache& c = cache;
    if (c.text == text && c.font == f && c.size == fontSize && c.alignment == alignment &&
        c.lineSpacing == lineSpacing && c.h == horizontalOverflow && c.v == verticalOverflow &&
        c.extents == extents && c.bestFit == resizeTextForBestFit && c.minSize == resizeTextMinSize &&
        c.maxSize == resizeTextMaxSize)
        return c.result;
    c.text = text;
    c.font = f;
    c.size = fontSize;
    c.alignment = alignment;
    c.lineSpacing = lineSpacing;
    c.h = horizontalOverflow;
    c.v = verticalOverflow;
    c.extents = extents;
    c.bestFit = resizeTextForBestFit;
    c.minSize = resizeTextMinSize;
    c.maxSize = resizeTextMaxSize;
    c.usedSize = fontSize;
    if (resizeTextForBestFit && f) {
        // The largest size that fits: nothing truncated and no line wider than the rectangle.
        auto fits = [&](int size) {
            TextGenerationSettings st = LayoutSettings(extents, size);
            st.verticalOverflow = VerticalWrapMode::Truncate;
            TextGenerator::Result r = TextGenerator::Generate(text, st);
            return !r.truncated && r.maxLineWidth <= extents.x + 1e-3f;
        };
        int lo = std::max(1, std::min(resizeTextMinSize, resizeTextMaxSize));
        int hi = std::max(lo, resizeTextMaxSize);
        int best = lo;
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            if (fits(mid)) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        c.usedSize = best;
    }
    c.result = TextGenerator::Generate(text, LayoutSettings(extents, c.usedSize));
    return c.result;
}

int Text::fontSizeUsed() const {
    layout();
    return cache.usedSize;
}

const Text::Measure& Text::Measured() const {
    Vec2 extents = rectTransform().rect().size();
    const Font* f = activeFont();
    Measure& m = measure;
    // The width matters only for wrapped heights.
    float width = horizontalOverflow == HorizontalWrapMode::Wrap ? extents.x : -1.0f;
    if (m.text == text && m.font == f && m.size == fontSize && m.lineSpacing == lineSpacing &&
        m.h == horizontalOverflow && m.width == width)
        return m;
    m.text = text;
    m.font = f;
    m.size = fontSize;
    m.lineSpacing = lineSpacing;
    m.h = horizontalOverflow;
    m.width = width;
    TextGenerationSettings st = LayoutSettings(extents, fontSize);
    m.preferredWidth = TextGenerator::PreferredWidth(text, st);
    m.preferredHeight = TextGenerator::PreferredHeight(text, st);
    return m;
}

float Text::preferredWidth() const { return Measured().preferredWidth; }

float Text::preferredHeight() const { return Measured().preferredHeight; }

void Text::PopulateMesh(UiMesh& mesh, float pixelScale) const {
    const Font* f = activeFont();
    if (!f || text.empty()) return;
    const TextGenerator::Result& res = layout();
    int size = cache.usedSize;
    if (size <= 0) return;
    int rasterPx = std::max(1, static_cast<int>(std::lround(size * std::max(pixelScale, 0.01f))));
    float unitsPerPixel = static_cast<float>(size) / static_cast<float>(rasterPx);
    Rect r = rectTransform().rect();
    Vec4 c = drawColor();
    GlyphAtlas& atlas = f->atlas();
    const std::size_t firstVertex = mesh.vertices.size(), firstIndex = mesh.indices.size();
    // A glyph that makes the atlas grow moves the windows of those placed before it: lay out again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const Texture* before = atlas.texture().get();
        mesh.vertices.resize(firstVertex);
        mesh.indices.resize(firstIndex);
        for (const auto& g : res.glyphs) {
            if (g.codepoint == U' ') continue;
            GlyphAtlas::Glyph gl = atlas.Get(g.glyph, rasterPx);
            if (gl.empty) continue;
            Vec2 o{r.xMin() + g.pen.x, r.yMax() + g.pen.y};
            Rect q = Rect::MinMaxRect(o.x + gl.left * unitsPerPixel, o.y + gl.bottom * unitsPerPixel,
                                      o.x + gl.right * unitsPerPixel, o.y + gl.top * unitsPerPixel);
            mesh.AddQuad(q, gl.uv, c);
        }
        if (atlas.texture().get() == before) break;
    }
}

}  // namespace engine
