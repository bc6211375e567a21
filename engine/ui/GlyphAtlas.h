// One texture holding the glyph pictures a font's texts need, per glyph and pixel size, packed in
// shelves. It grows when full and starts over (new generation) at its largest size.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Font;
class Texture;

class GlyphAtlas {
  public:
    struct Glyph {
        // Picture corners relative to the pen on the baseline, in pixels of the raster size, y up.
        float left = 0, bottom = 0, right = 0, top = 0;
        // Texture window (left, top, right, bottom); empty glyphs (spaces) have no picture.
        Vec4 uv{0.0f};
        bool empty = true;
    };

    static constexpr int START_SIZE = 512;
    static constexpr int MAX_SIZE = 2048;

    explicit GlyphAtlas(const Font& font);
    ~GlyphAtlas();

    // The picture of a glyph at a pixel size, rasterised on first use.
    Glyph Get(int glyph, int pixelSize);
    const std::shared_ptr<Texture>& texture() const { return tex; }
    int size() const { return side; }
    // Changes when the atlas was cleared, so cached windows must be looked up again.
    std::uint64_t generation() const { return gen; }
    std::size_t glyphCount() const { return entries.size(); }

  private:
    struct Entry {
        Glyph glyph;
        int x = 0, y = 0, w = 0, h = 0;
    };
    bool Place(int w, int h, int& x, int& y);
    void Grow();
    void Reset(int newSide);
    Vec4 UvFor(const Entry& e) const;

    const Font& font;
    std::shared_ptr<Texture> tex;
    std::unordered_map<std::uint64_t, Entry> entries;
    int side = START_SIZE;
    int shelfX = 0, shelfY = 0, shelfH = 0;
    std::uint64_t gen = 1;
};

}  // namespace engine
