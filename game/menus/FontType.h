// One bitmap font: its glyph sprites, each named by the decimal code of the character it draws, and the
// character map built from them on first use. UIBitmapFontController keeps a list of them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Font;
class Sprite;
}  // namespace engine

namespace ringline {

class FontType {
  public:
    std::string fontName;
    std::vector<std::shared_ptr<engine::Sprite>> fontCharacters;
    // Absent until first use.
    std::optional<std::unordered_map<char32_t, std::shared_ptr<engine::Sprite>>> dict;

    // Builds dict from the sprite names. A name that is not a decimal character code, or a code used
    // twice, fails the whole map: the error is logged and the font then draws nothing.
    bool CreateDictionary();
    // The sprite drawing a character, nullptr when the font has none; builds dict on first use.
    const std::shared_ptr<engine::Sprite>* SpriteFor(char32_t character);

    // A font drawn from a TrueType font at an em size in canvas units, white so tints show as given.
    // Characters the TrueType font lacks get no sprite.
    static FontType FromTrueType(std::string name, const engine::Font& font, float size,
                                 const std::u32string& characters);
};

}  // namespace ringline
