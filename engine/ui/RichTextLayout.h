// Lays styled runs out in a rectangle: each character at its own size, lines as tall as their largest
// character, greedy wrapping at spaces, alignment and truncation as plain texts have them. RichText
// draws the result and measures its preferred size with it.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/RichTextMarkup.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextGenerator.h"

namespace engine {

class Font;

class RichTextLayout {
  public:
    // Set as for plain texts; the font size is that of untagged text.
    using Settings = TextGenerationSettings;
    struct Glyph {
        int glyph = 0;
        char32_t codepoint = 0;
        // Pen position on the line's baseline, from the rectangle's top-left corner, y up.
        Vec2 pen{0.0f};
        float size = 0.0f;
        // Index into the runs the layout was made from.
        int run = 0;
    };
    struct Result {
        std::vector<Glyph> glyphs;
        int lineCount = 0;
        bool truncated = false;
        float maxLineWidth = 0.0f;
        // Height of the lines shown.
        float height = 0.0f;
    };

    static Result Generate(const std::vector<RichTextRun>& runs, const Settings& settings);

    // Extra advance of a bold character, and the width its picture is thickened by.
    static float BoldExtra(float size) { return size * 0.06f; }
};

}  // namespace engine
