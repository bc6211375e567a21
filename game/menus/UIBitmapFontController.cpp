#include "game/menus/UIBitmapFontController.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "game/menus/FontNames.h"

namespace ringline {

namespace {

std::u32string BuiltInCharacters() {
    std::u32string chars;
    for (char32_t c = 32; c <= 126; ++c) chars.push_back(c);
    for (char32_t c = 160; c <= 255; ++c) chars.push_back(c);
    return chars;
}

}  // namespace

UIBitmapFontController::UIBitmapFontController() : fonts(BuiltInFonts()) {}

const std::vector<FontType>& UIBitmapFontController::BuiltInFonts() {
    static const std::vector<FontType> builtIn = [] {
        std::vector<FontType> list;
        auto font = engine::Font::Default();
        if (!font) return list;
        const std::u32string chars = BuiltInCharacters();
        // Both are drawn from DejaVu Sans; the names keep FontNames' indexes meaningful.
        list.push_back(FontType::FromTrueType("Arial", *font, ARIAL_SIZE, chars));
        list.push_back(FontType::FromTrueType("SansSerif", *font, SANS_SERIF_SIZE, chars));
        static_assert(static_cast<int>(FontNames::Arial) == 0 && static_cast<int>(FontNames::SansSerif) == 1);
        return list;
    }();
    return builtIn;
}

engine::Transform* UIBitmapFontController::GetSprite(char32_t character, int fontIndex, engine::Vec4 color) {
    if (fontIndex < 0 || fontIndex >= static_cast<int>(fonts.size())) return nullptr;
    const std::shared_ptr<engine::Sprite>* found =
        fonts[static_cast<std::size_t>(fontIndex)].SpriteFor(character);
    if (!found) return nullptr;
    const engine::Sprite& sprite = **found;

    engine::GameObject* glyph = nullptr;
    if (transform().childCount() > 0) {
        glyph = &transform().GetChild(0)->gameObject();
    } else {
        glyph = engine::GameObject::Create("Glyph");
        glyph->AddComponent<engine::RectTransform>();
        glyph->AddComponent<engine::CanvasRenderer>();
    }
    auto* image = glyph->GetComponent<engine::Image>();
    if (!image) image = glyph->AddComponent<engine::Image>();
    // A spare glyph may still carry the fade of the text it came from; it must look like a new one.
    image->CrossFadeColor({1.0f, 1.0f, 1.0f, 1.0f}, 0.0f, true, true);
    image->raycastTarget = false;
    image->preserveAspect = true;
    image->sprite = *found;
    image->color = color;
    engine::Vec2 rectSize = sprite.textureRect().size();
    if (rectSize.x > 0 && rectSize.y > 0) image->rectTransform().SetPivot(sprite.pivot() / rectSize);
    image->SetNativeSize();
    return &glyph->transform();
}

std::vector<std::string> UIBitmapFontController::GetFontNames() const {
    std::vector<std::string> names;
    names.reserve(fonts.size());
    for (const auto& f : fonts) names.push_back(f.fontName);
    return names;
}

}  // namespace ringline
