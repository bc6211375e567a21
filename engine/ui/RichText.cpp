#include "engine/ui/RichText.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RichText::RichText(const RichText& o) : TextGraphic(o) {}

const std::vector<RichTextRun>& RichText::runs() const {
    if (!parsedOnce || parsedText != text) {
        parsedText = text;
        parsed = RichTextMarkup::Parse(text);
        parsedOnce = true;
    }
    return parsed;
}

RichText::Key RichText::KeyFor(Vec2 extents, HorizontalWrapMode h, VerticalWrapMode v) const {
    return {text, activeFont(), fontSize, alignment, lineSpacing, h, v, extents};
}

const RichTextLayout::Result& RichText::layout() const {
    const Vec2 extents = rectTransform().rect().size();
    Key key = KeyFor(extents, horizontalOverflow, verticalOverflow);
    if (key == layoutKey) return laidOut;
    laidOut = RichTextLayout::Generate(runs(), LayoutSettings(extents, fontSize));
    layoutKey = std::move(key);
    return laidOut;
}

float RichText::preferredWidth() const {
    // Unwrapped and untruncated: the widest paragraph.
    Key key = KeyFor({}, HorizontalWrapMode::Overflow, VerticalWrapMode::Overflow);
    if (!(key == measureKey)) {
        RichTextLayout::Settings st = LayoutSettings({}, fontSize);
        st.horizontalOverflow = HorizontalWrapMode::Overflow;
        st.verticalOverflow = VerticalWrapMode::Overflow;
        measured = RichTextLayout::Generate(runs(), st);
        measureKey = std::move(key);
    }
    return measured.maxLineWidth;
}

float RichText::preferredHeight() const {
    // Wrapped at the current width when wrapping is on.
    RichTextLayout::Settings st = LayoutSettings(rectTransform().rect().size(), fontSize);
    st.verticalOverflow = VerticalWrapMode::Overflow;
    return RichTextLayout::Generate(runs(), st).height;
}

void RichText::PopulateMesh(UiMesh& mesh, float pixelScale) const {
    const Font* f = activeFont();
    if (!f || text.empty()) return;
    const RichTextLayout::Result& res = layout();
    const std::vector<RichTextRun>& styled = runs();
    const Rect r = rectTransform().rect();
    const Vec4 multiplier = canvasRenderer().GetColor();
    GlyphAtlas& atlas = f->atlas();
    const float scale = std::max(pixelScale, 0.01f);
    const std::size_t firstVertex = mesh.vertices.size(), firstIndex = mesh.indices.size();
    // A glyph that makes the atlas grow moves the windows of those placed before it: lay out again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const Texture* before = atlas.texture().get();
        mesh.vertices.resize(firstVertex);
        mesh.indices.resize(firstIndex);
        for (const RichTextLayout::Glyph& g : res.glyphs) {
            if (g.codepoint == U' ' || g.size <= 0.0f) continue;
            const int rasterPx = std::max(1, static_cast<int>(std::lround(g.size * scale)));
            const float unitsPerPixel = g.size / static_cast<float>(rasterPx);
            const GlyphAtlas::Glyph gl = atlas.Get(g.glyph, rasterPx);
            if (gl.empty) continue;
            const RichTextStyle& style = styled[static_cast<std::size_t>(g.run)].style;
            const Vec4 c = style.color.value_or(color) * multiplier;
            const Vec2 pen{r.xMin() + g.pen.x, r.yMax() + g.pen.y};
            const float left = pen.x + gl.left * unitsPerPixel, right = pen.x + gl.right * unitsPerPixel;
            const float bottom = pen.y + gl.bottom * unitsPerPixel, top = pen.y + gl.top * unitsPerPixel;
            // Italic leans each corner by its height over the baseline.
            const float shear = style.italic ? ITALIC_SHEAR : 0.0f;
            const float leanBottom = (bottom - pen.y) * shear, leanTop = (top - pen.y) * shear;
            // Bold draws the picture again across a small width; one screen pixel is the least.
            const float extra = style.bold ? std::max(RichTextLayout::BoldExtra(g.size), 1.0f / scale) : 0.0f;
            const int copies = style.bold ? 3 : 1;
            for (int k = 0; k < copies; ++k) {
                const float dx =
                    copies > 1 ? extra * static_cast<float>(k) / static_cast<float>(copies - 1) : 0;
                const std::uint32_t a =
                    mesh.AddVertex({left + leanBottom + dx, bottom}, {gl.uv.x, gl.uv.w}, c);
                const std::uint32_t b = mesh.AddVertex({left + leanTop + dx, top}, {gl.uv.x, gl.uv.y}, c);
                const std::uint32_t d = mesh.AddVertex({right + leanTop + dx, top}, {gl.uv.z, gl.uv.y}, c);
                const std::uint32_t e =
                    mesh.AddVertex({right + leanBottom + dx, bottom}, {gl.uv.z, gl.uv.w}, c);
                mesh.AddTriangle(a, b, d);
                mesh.AddTriangle(d, e, a);
            }
        }
        if (atlas.texture().get() == before) break;
    }
}

}  // namespace engine
