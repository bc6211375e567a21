#include "engine/ui/SpritePainter.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"
#include "engine/ui/TextGenerator.h"

namespace engine {

SpritePainter::SpritePainter(int width, int height)
    : w(std::max(1, width)), h(std::max(1, height)), pixels(static_cast<std::size_t>(w) * h, Vec4(0.0f)) {}

float SpritePainter::Coverage(const Shape& shape, int x, int y) const {
    Vec2 p{(x + 0.5f) / unit, (y + 0.5f) / unit};
    float d = shape(p) * unit;
    return Math::Clamp01(0.5f - d);
}

void SpritePainter::Blend(int x, int y, Vec4 color, float coverage) {
    float a = Math::Clamp01(color.w * coverage);
    if (a <= 0.0f) return;
    Vec4& dst = pixels[static_cast<std::size_t>(y) * w + x];
    Vec4 src{color.x * a, color.y * a, color.z * a, a};
    dst = src + dst * (1.0f - a);
}

SpritePainter::PixelRange SpritePainter::Near(const Shape& shape) const {
    const Shape::Bounds& b = shape.bounds();
    // A pixel is touched when its centre lies within half a pixel of the shape; two more pixels of
    // slack keep float rounding from clipping an edge.
    auto lo = [&](float v, int size) {
        return static_cast<int>(Math::Clamp(std::floor(v * unit) - 2.0f, 0.0f, static_cast<float>(size)));
    };
    auto hi = [&](float v, int size) {
        return static_cast<int>(Math::Clamp(std::ceil(v * unit) + 2.0f, 0.0f, static_cast<float>(size)));
    };
    return {lo(b.min.x, w), lo(b.min.y, h), hi(b.max.x, w), hi(b.max.y, h)};
}

void SpritePainter::Fill(const Shape& shape, Vec4 color) {
    const PixelRange r = Near(shape);
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x)
            if (float c = Coverage(shape, x, y); c > 0.0f) Blend(x, y, color, c);
}

void SpritePainter::FillGradient(const Shape& shape, Vec4 bottomColor, Vec4 topColor) {
    int lowest = h;
    std::vector<float> cov(pixels.size(), 0.0f);
    const PixelRange r = Near(shape);
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            float c = Coverage(shape, x, y);
            cov[static_cast<std::size_t>(y) * w + x] = c;
            if (c > 0.0f) lowest = std::min(lowest, y);
        }
    float span = static_cast<float>(std::max(1, h - 1 - lowest));
    for (int y = 0; y < h; ++y) {
        Vec4 color = bottomColor + (topColor - bottomColor) * Math::Clamp01((y - lowest) / span);
        for (int x = 0; x < w; ++x)
            if (float c = cov[static_cast<std::size_t>(y) * w + x]; c > 0.0f) Blend(x, y, color, c);
    }
}

void SpritePainter::Erase(const Shape& shape) {
    const PixelRange r = Near(shape);
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x)
            if (float c = Coverage(shape, x, y); c > 0.0f)
                pixels[static_cast<std::size_t>(y) * w + x] *= 1.0f - c;
}

void SpritePainter::DrawText(const Font& font, std::string_view text, Vec2 center, float size, Vec4 color) {
    float px = size * unit;
    TextGenerationSettings st;
    st.font = &font;
    st.fontSize = px;
    st.horizontalOverflow = HorizontalWrapMode::Overflow;
    st.verticalOverflow = VerticalWrapMode::Overflow;
    float width = TextGenerator::PreferredWidth(text, st);
    TextGenerator::Result r = TextGenerator::Generate(text, st);
    // Centre the caps: their middle sits about 0.36 em above the baseline.
    float baseline = center.y * unit - 0.36f * px;
    float left = center.x * unit - width * 0.5f;
    int rasterPx = std::max(1, static_cast<int>(std::lround(px)));
    for (const auto& g : r.glyphs) {
        Font::Bitmap b = font.Rasterize(g.glyph, static_cast<float>(rasterPx));
        int ox = static_cast<int>(std::lround(left + g.pen.x)) + b.left;
        int oyTop = static_cast<int>(std::lround(baseline)) - b.top;  // top row of the picture, y up
        for (int row = 0; row < b.height; ++row)
            for (int col = 0; col < b.width; ++col) {
                int x = ox + col, y = oyTop - row;
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                Blend(x, y, color, b.coverage[static_cast<std::size_t>(row) * b.width + col] / 255.0f);
            }
    }
}

Vec4 SpritePainter::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return Vec4(0.0f);
    Vec4 p = pixels[static_cast<std::size_t>(y) * w + x];
    if (p.w <= 0.0f) return Vec4(0.0f);
    return {p.x / p.w, p.y / p.w, p.z / p.w, p.w};
}

std::vector<std::uint8_t> SpritePainter::ToRgba() const {
    std::vector<Vec4> straight(pixels.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) straight[static_cast<std::size_t>(y) * w + x] = GetPixel(x, y);
    // Clear pixels take the colour of their neighbours (alpha stays 0), so filtering at the edge of a
    // shape fades its own colour out instead of darkening towards black.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<Vec4> next = straight;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Vec4& p = next[static_cast<std::size_t>(y) * w + x];
                if (straight[static_cast<std::size_t>(y) * w + x] != Vec4(0.0f)) continue;
                Vec3 sum(0.0f);
                float n = 0.0f;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        Vec4 q = straight[static_cast<std::size_t>(ny) * w + nx];
                        if (q == Vec4(0.0f)) continue;
                        sum += Vec3(q);
                        n += 1.0f;
                    }
                if (n > 0.0f) p = Vec4(sum / n, 0.0f);
            }
        straight.swap(next);
    }
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Vec4 c = straight[static_cast<std::size_t>(y) * w + x];
            std::size_t i = (static_cast<std::size_t>(h - 1 - y) * w + x) * 4;
            for (int k = 0; k < 4; ++k)
                out[i + k] = static_cast<std::uint8_t>(std::lround(Math::Clamp01(c[k]) * 255.0f));
        }
    return out;
}

}  // namespace engine
