#include "game/menus/FontType.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiSprites.h"

namespace ringline {

namespace {

constexpr char32_t LAST_CODE_POINT = 0x10FFFF;

// Digits only: signs, spaces and hex would let two spellings name one character.
std::optional<char32_t> ParseCode(const std::string& name) {
    if (name.empty()) return std::nullopt;
    for (char c : name)
        if (c < '0' || c > '9') return std::nullopt;
    unsigned long value = 0;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
    if (error != std::errc() || end != name.data() + name.size() || value > LAST_CODE_POINT)
        return std::nullopt;
    return static_cast<char32_t>(value);
}

}  // namespace

bool FontType::CreateDictionary() {
    std::unordered_map<char32_t, std::shared_ptr<engine::Sprite>> map;
    auto fail = [&](const std::string& why) {
        engine::Log::Error("[UIBitmapFont] Font \"" + fontName + "\": " + why);
        dict.emplace();
        return false;
    };
    for (const auto& sprite : fontCharacters) {
        if (!sprite) return fail("a glyph sprite is missing");
        std::optional<char32_t> code = ParseCode(sprite->name);
        if (!code) return fail("sprite name \"" + sprite->name + "\" is not a decimal character code");
        if (!map.emplace(*code, sprite).second)
            return fail("sprite name \"" + sprite->name + "\" is used twice");
    }
    dict = std::move(map);
    return true;
}

const std::shared_ptr<engine::Sprite>* FontType::SpriteFor(char32_t character) {
    if (!dict) CreateDictionary();
    auto it = dict->find(character);
    return it == dict->end() ? nullptr : &it->second;
}

FontType FontType::FromTrueType(std::string name, const engine::Font& font, float size,
                                const std::u32string& characters) {
    std::u32string drawable;
    for (char32_t c : characters)
        if (font.HasGlyph(c)) drawable.push_back(c);
    FontType type;
    type.fontName = std::move(name);
    type.fontCharacters = engine::UiSprites::FontGlyphs(font, size, drawable, {1.0f, 1.0f, 1.0f, 1.0f});
    return type;
}

}  // namespace ringline
