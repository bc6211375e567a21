// Holds the scene's bitmap fonts and hands out glyph objects for UIBitmapFont texts, reusing the spare
// ones kept as children of its own object. One per scene; a UIBitmapFont makes one when none exists.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "game/menus/FontType.h"

namespace engine {
class Transform;
}

namespace ringline {

class UIBitmapFontController : public engine::Behaviour {
    RINGLINE_COMPONENT(UIBitmapFontController)

  public:
    // Em sizes (canvas units) of the built-in fonts, in FontNames order.
    static constexpr float ARIAL_SIZE = 28.0f;
    static constexpr float SANS_SERIF_SIZE = 20.0f;

    // Starts with the built-in fonts.
    UIBitmapFontController();
    UIBitmapFontController(const UIBitmapFontController& other) = default;

    std::vector<FontType> fonts;

    // A glyph object showing the character in that font, tinted: a spare one when there is one, else a
    // new root object. nullptr for a font index out of range or a character the font lacks.
    engine::Transform* GetSprite(char32_t character, int fontIndex, engine::Vec4 color);
    std::vector<std::string> GetFontNames() const;

    // Printable ASCII and Latin-1 drawn from the default TrueType font, once per run; empty (with the
    // font's own error logged) when that font cannot be read.
    static const std::vector<FontType>& BuiltInFonts();
};

}  // namespace ringline
