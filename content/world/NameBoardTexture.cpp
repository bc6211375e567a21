/*
 * Paints a name board into a four-bytes-per-pixel buffer and wraps it in a texture. The background
 * goes in first, then the name is split at underscores and each part is set on its own line,
 * scaled to fit and blended over the blue. Both steps write through one clipping pixel setter, and
 * the finished buffer is moved into the texture last.
 */
#include "content/world/NameBoardTexture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/world/Palette.h"
#include "engine/ui/Font.h"

namespace content {

std::shared_ptr<engine::Texture> NameBoardTexture::Draw(std::string_view realName) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(WIDTH) * HEIGHT * 4);
    // Pixels off the board are dropped, so glyph edges that overhang it cannot write outside the
    // buffer. Colours must lie in 0..1; the cast cuts the fraction, so 0.95 becomes 242.
    auto put = [&](int x, int y, engine::Vec4 c) {
        if (x < 0 || y < 0 || x >= WIDTH || y >= HEIGHT) return;
        std::uint8_t* p = &px[(static_cast<std::size_t>(y) * WIDTH + x) * 4];
        p[0] = static_cast<std::uint8_t>(c.x * 255);
        p[1] = static_cast<std::uint8_t>(c.y * 255);
        p[2] = static_cast<std::uint8_t>(c.z * 255);
        p[3] = 255;
    };
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            const bool frame = x < 3 || y < 3 || x >= WIDTH - 3 || y >= HEIGHT - 3;
            put(x, y, frame ? Palette::WHITE : Palette::SIGN_BLUE);
        }

    std::vector<std::string> lines;
    std::string current;
    for (char ch : realName) {
        if (ch == '_') {
            lines.push_back(current);
            current.clear();
        } else {
            current += ch;
        }
    }
    // The last part has no underscore after it, so it is added here. An empty name still gives one
    // empty line, which keeps the line height's division from being by zero.
    lines.push_back(current);

    const std::shared_ptr<engine::Font> font = engine::Font::Default();
    if (font) {
        // Two lines share 64 - 12 = 52 pixels, 26 each, with baselines near 26 and 52.
        const float lineHeight = static_cast<float>(HEIGHT - 12) / static_cast<float>(lines.size());
        for (std::size_t li = 0; li < lines.size(); ++li) {
            // As large as the line's height and the board's width allow.
            float size = lineHeight * 0.95f;
            float width = 0;
            // The second pass measures again after a shrink, so the centring uses the final width:
            // 300 pixels at first becomes 240, and the pen starts at 8.
            for (int pass = 0; pass < 2; ++pass) {
                width = 0;
                for (char ch : lines[li]) width += font->Advance(font->GlyphIndex(static_cast<unsigned char>(ch))) * size;
                if (width > WIDTH - 16) size *= (WIDTH - 16) / width;
            }
            float pen = (WIDTH - width) * 0.5f;
            const float baseline = 6 + lineHeight * (li + 1) - lineHeight * 0.22f;
            for (char ch : lines[li]) {
                const int glyph = font->GlyphIndex(static_cast<unsigned char>(ch));
                const engine::Font::Bitmap b = font->Rasterize(glyph, size);
                for (int y = 0; y < b.height; ++y)
                    for (int x = 0; x < b.width; ++x) {
                        const float a = b.coverage[static_cast<std::size_t>(y) * b.width + x] / 255.0f;
                        if (a <= 0) continue;
                        const int tx = static_cast<int>(pen) + b.left + x;
                        const int ty = static_cast<int>(baseline) + b.top + y;
                        put(tx, ty, Palette::SIGN_BLUE + (Palette::WHITE - Palette::SIGN_BLUE) * a);
                    }
                pen += font->Advance(glyph) * size;
            }
        }
    }
    auto texture = std::make_shared<engine::Texture>(WIDTH, HEIGHT, std::move(px));
    texture->wrap = engine::Texture::Wrap::Clamp;
    return texture;
}

}  // namespace content
