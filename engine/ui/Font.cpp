#include "engine/ui/Font.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include <stb_truetype.h>

#include "engine/core/Log.h"
#include "engine/ui/GlyphAtlas.h"

#ifndef RINGLINE_UI_FONT_PATH
#define RINGLINE_UI_FONT_PATH "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace engine {

struct Font::Impl {
    stbtt_fontinfo info{};
    mutable std::unordered_map<char32_t, int> glyphCache;
};

Font::~Font() = default;

std::shared_ptr<Font> Font::FromBytes(std::vector<std::uint8_t> bytes, std::string name) {
    std::shared_ptr<Font> f(new Font());
    f->name = std::move(name);
    f->data = std::move(bytes);
    f->impl = std::make_unique<Impl>();
    const unsigned char* d = f->data.data();
    int offset = f->data.size() >= 12 ? stbtt_GetFontOffsetForIndex(d, 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&f->impl->info, d, offset)) {
        Log::Error("Font: '" + f->name + "' is not a TrueType font");
        return nullptr;
    }
    // Font units to ems: the scale that maps one em to one pixel.
    f->unitScale = stbtt_ScaleForMappingEmToPixels(&f->impl->info, 1.0f);
    if (!(f->unitScale > 0.0f)) {
        Log::Error("Font: '" + f->name + "' has no usable size");
        return nullptr;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&f->impl->info, &ascent, &descent, &gap);
    f->ascentEm = ascent * f->unitScale;
    f->descentEm = descent * f->unitScale;
    f->lineGapEm = gap * f->unitScale;
    f->glyphAtlas = std::make_unique<GlyphAtlas>(*f);
    return f;
}

std::shared_ptr<Font> Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Font: cannot read '" + path + "'");
        return nullptr;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromBytes(std::move(bytes), path);
}

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font;
    static bool tried = false;
    if (tried) return font;
    tried = true;
    std::vector<std::string> candidates;
    if (const char* env = std::getenv("RINGLINE_FONT"); env && *env) candidates.emplace_back(env);
    candidates.emplace_back(RINGLINE_UI_FONT_PATH);
    candidates.emplace_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    for (const auto& path : candidates) {
        std::ifstream probe(path, std::ios::binary);
        if (!probe) continue;
        probe.close();
        if ((font = Load(path))) return font;
    }
    Log::Error("Font: the default font (DejaVu Sans) was not found; texts stay empty");
    return nullptr;
}

int Font::GlyphIndex(char32_t cp) const {
    auto& cache = impl->glyphCache;
    if (auto it = cache.find(cp); it != cache.end()) return it->second;
    int g = stbtt_FindGlyphIndex(&impl->info, static_cast<int>(cp));
    cache.emplace(cp, g);
    return g;
}

float Font::Advance(int glyph) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&impl->info, glyph, &advance, &bearing);
    return advance * unitScale;
}

float Font::Kerning(int glyph, int next) const {
    return stbtt_GetGlyphKernAdvance(&impl->info, glyph, next) * unitScale;
}

Font::Bitmap Font::Rasterize(int glyph, float pixelSize) const {
    Bitmap b;
    float s = unitScale * pixelSize;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&impl->info, glyph, s, s, &x0, &y0, &x1, &y1);
    b.width = std::max(0, x1 - x0);
    b.height = std::max(0, y1 - y0);
    b.left = x0;
    b.top = y0;
    if (b.width == 0 || b.height == 0) return b;
    b.coverage.assign(static_cast<std::size_t>(b.width) * b.height, 0);
    stbtt_MakeGlyphBitmap(&impl->info, b.coverage.data(), b.width, b.height, b.width, s, s, glyph);
    return b;
}

}  // namespace engine
