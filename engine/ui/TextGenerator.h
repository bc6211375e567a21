// Lays a string out in a rectangle with a font (line breaks, alignment, overflow, truncation) and
// measures it. Texts use it for their meshes and for the preferred sizes they give layouts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Font;

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextGenerationSettings {
    const Font* font = nullptr;
    float fontSize = 14.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    // Width and height of the rectangle the text sits in.
    Vec2 extents{0.0f, 0.0f};
};

class TextGenerator {
  public:
    struct Glyph {
        int glyph = 0;
        char32_t codepoint = 0;
        // Pen position on the baseline, from the rectangle's top-left corner, y up (so mostly negative).
        Vec2 pen{0.0f};
    };
    struct Line {
        int firstGlyph = 0;
        int glyphCount = 0;
        float width = 0.0f;
        // Baseline height from the rectangle's top, y up.
        float baseline = 0.0f;
    };
    struct Result {
        std::vector<Glyph> glyphs;
        std::vector<Line> lines;
        // Lines before truncation, and whether truncation dropped any.
        int totalLines = 0;
        bool truncated = false;
        float maxLineWidth = 0.0f;
    };

    static Result Generate(std::string_view utf8, const TextGenerationSettings& settings);
    // Width of the widest line when nothing wraps.
    static float PreferredWidth(std::string_view utf8, const TextGenerationSettings& settings);
    // Height of all lines, wrapped at the settings' width when wrapping is on.
    static float PreferredHeight(std::string_view utf8, const TextGenerationSettings& settings);
    static float LineHeight(const TextGenerationSettings& settings);

    // UTF-8 to code points; bad bytes become U+FFFD.
    static std::u32string Decode(std::string_view utf8);
};

}  // namespace engine
