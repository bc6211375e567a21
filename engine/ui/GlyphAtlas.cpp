#include "engine/ui/GlyphAtlas.h"

#include <algorithm>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/Font.h"

namespace engine {

namespace {
constexpr int PAD = 1;
std::uint64_t Key(int glyph, int px) {
    return (static_cast<std::uint64_t>(glyph) << 16) | static_cast<std::uint16_t>(px);
}

std::shared_ptr<Texture> BlankTexture(int side) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side) * side * 4, 0);
    // White with zero alpha, so filtered edges fade to white rather than to black.
    for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
    auto t = std::make_shared<Texture>(side, side, std::move(rgba));
    t->name = "GlyphAtlas";
    t->filter = Texture::Filter::Bilinear;
    t->wrap = Texture::Wrap::Clamp;
    return t;
}
}  // namespace

GlyphAtlas::GlyphAtlas(const Font& f) : font(f) {
    Reset(START_SIZE);
}

GlyphAtlas::~GlyphAtlas() = default;

void GlyphAtlas::Reset(int newSide) {
    side = newSide;
    tex = BlankTexture(side);
    entries.clear();
    shelfX = shelfY = shelfH = 0;
    ++gen;
}

bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
    if (w > side || h > side) return false;
    if (shelfX + w > side) {
        shelfY += shelfH;
        shelfX = 0;
        shelfH = 0;
    }
    if (shelfY + h > side) return false;
    x = shelfX;
    y = shelfY;
    shelfX += w;
    shelfH = std::max(shelfH, h);
    return true;
}

// Doubles the side and keeps every placed glyph where it is; only their windows change.
void GlyphAtlas::Grow() {
    int newSide = side * 2;
    auto bigger = BlankTexture(newSide);
    const auto& src = tex->pixels();
    auto& dst = bigger->MutablePixels();
    for (int row = 0; row < side; ++row)
        std::copy_n(src.begin() + static_cast<std::ptrdiff_t>(row) * side * 4, side * 4,
                    dst.begin() + static_cast<std::ptrdiff_t>(row) * newSide * 4);
    bigger->MarkChanged();
    tex = bigger;
    // Shelves continue below the old area: the right half of old rows stays unused.
    shelfY = side;
    shelfX = 0;
    shelfH = 0;
    side = newSide;
    for (auto& [key, e] : entries)
        if (!e.glyph.empty) e.glyph.uv = UvFor(e);
}

Vec4 GlyphAtlas::UvFor(const Entry& e) const {
    float s = static_cast<float>(side);
    return {e.x / s, e.y / s, (e.x + e.w) / s, (e.y + e.h) / s};
}

GlyphAtlas::Glyph GlyphAtlas::Get(int glyph, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 1024);
    std::uint64_t key = Key(glyph, pixelSize);
    if (auto it = entries.find(key); it != entries.end()) return it->second.glyph;
    Font::Bitmap b = font.Rasterize(glyph, static_cast<float>(pixelSize));
    Entry e;
    if (b.width > 0 && b.height > 0) {
        int w = b.width + 2 * PAD, h = b.height + 2 * PAD;
        int x = 0, y = 0;
        while (!Place(w, h, x, y)) {
            if (side < MAX_SIZE)
                Grow();
            else if (!entries.empty())
                Reset(side);
            else
                return e.glyph;  // larger than the largest atlas: drawn as nothing
        }
        auto& px = tex->MutablePixels();
        for (int row = 0; row < b.height; ++row)
            for (int col = 0; col < b.width; ++col) {
                std::size_t i = (static_cast<std::size_t>(y + PAD + row) * side + (x + PAD + col)) * 4;
                px[i + 3] = b.coverage[static_cast<std::size_t>(row) * b.width + col];
            }
        tex->MarkChanged();
        e.x = x + PAD;
        e.y = y + PAD;
        e.w = b.width;
        e.h = b.height;
        e.glyph.empty = false;
        e.glyph.left = static_cast<float>(b.left);
        e.glyph.right = static_cast<float>(b.left + b.width);
        e.glyph.top = static_cast<float>(-b.top);
        e.glyph.bottom = static_cast<float>(-(b.top + b.height));
        e.glyph.uv = UvFor(e);
    }
    entries.emplace(key, e);
    return e.glyph;
}

}  // namespace engine
