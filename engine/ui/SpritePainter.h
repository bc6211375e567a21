// A small RGBA canvas for drawing art in code: fills shapes (anti-aliased by their distance),
// vertical gradients, cut-outs and text from a font, then hands the pixels to a sprite atlas.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Shape.h"

namespace engine {

class Font;

class SpritePainter {
  public:
    SpritePainter(int width, int height);

    int width() const { return w; }
    int height() const { return h; }
    // Shapes are given in design units of this many pixels; (0, 0) is the bottom-left corner.
    void SetUnit(float pixelsPerUnit) { unit = pixelsPerUnit > 0 ? pixelsPerUnit : 1.0f; }
    float pixelsPerUnit() const { return unit; }

    void Fill(const Shape& shape, Vec4 color);
    // From bottomColor at the shape's lowest pixel row to topColor at the canvas top.
    void FillGradient(const Shape& shape, Vec4 bottomColor, Vec4 topColor);
    // Clears the shape's area (fading at its edge).
    void Erase(const Shape& shape);
    // Composites one pixel (x, y from the bottom left) with a coverage of 0..1.
    void Plot(int x, int y, Vec4 color, float coverage = 1.0f) {
        if (x >= 0 && y >= 0 && x < w && y < h) Blend(x, y, color, coverage);
    }
    // Text centred on center (design units), em size in design units.
    void DrawText(const Font& font, std::string_view text, Vec2 center, float size, Vec4 color);

    // Straight (not premultiplied) colour, y from the bottom.
    Vec4 GetPixel(int x, int y) const;
    // Rows from the top, four bytes per pixel, as textures take them.
    std::vector<std::uint8_t> ToRgba() const;

  private:
    // Pixels [x0, x1) x [y0, y1) that a shape can cover: its box, or the whole canvas.
    struct PixelRange {
        int x0, y0, x1, y1;
    };
    PixelRange Near(const Shape& shape) const;
    float Coverage(const Shape& shape, int x, int y) const;
    void Blend(int x, int y, Vec4 color, float coverage);

    int w;
    int h;
    float unit = 1.0f;
    std::vector<Vec4> pixels;  // premultiplied, bottom row first
};

}  // namespace engine
