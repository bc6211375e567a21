// A TrueType font read with stb_truetype: metrics for laying out texts and glyph pictures for the
// glyph atlas. Texts use the default font (DejaVu Sans) unless given another.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GlyphAtlas;

class Font {
  public:
    struct Bitmap {
        int width = 0;
        int height = 0;
        // Offsets of the picture's top-left corner from the pen position, pixels, y down.
        int left = 0;
        int top = 0;
        std::vector<std::uint8_t> coverage;
    };

    // Shared and loaded once; nullptr (with one logged error) when no copy of the font can be read.
    static std::shared_ptr<Font> Default();
    // nullptr and a logged error when the file is missing or not a font.
    static std::shared_ptr<Font> Load(const std::string& path);
    static std::shared_ptr<Font> FromBytes(std::vector<std::uint8_t> bytes, std::string name);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    std::string name;

    // In units of the font size (the em), y up: ascent above the baseline, descent below (negative).
    float ascent() const { return ascentEm; }
    float descent() const { return descentEm; }
    float lineGap() const { return lineGapEm; }
    float lineHeight() const { return ascentEm - descentEm + lineGapEm; }
    // 0 (the font's missing-glyph box) for characters the font lacks.
    int GlyphIndex(char32_t codepoint) const;
    bool HasGlyph(char32_t codepoint) const { return GlyphIndex(codepoint) != 0; }
    float Advance(int glyph) const;
    float Kerning(int glyph, int next) const;
    Bitmap Rasterize(int glyph, float pixelSize) const;
    const std::vector<std::uint8_t>& bytes() const { return data; }

    GlyphAtlas& atlas() const { return *glyphAtlas; }

  private:
    struct Impl;
    Font() = default;
    std::vector<std::uint8_t> data;
    std::unique_ptr<Impl> impl;
    std::unique_ptr<GlyphAtlas> glyphAtlas;
    float unitScale = 1.0f;
    float ascentEm = 0.8f;
    float descentEm = -0.2f;
    float lineGapEm = 0.0f;
};

}  // namespace engine
