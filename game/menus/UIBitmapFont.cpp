#include "game/menus/UIBitmapFont.h"

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGenerator.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/menus/UIBitmapFontController.h"

namespace ringline {

namespace {

constexpr std::string_view CONTROLLER_NAME = "UIBitmapFontController";

bool IsWhiteSpace(char32_t c) {
    return (c >= 9 && c <= 13) || c == 32 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

std::u32string_view Trim(std::u32string_view s) {
    while (!s.empty() && IsWhiteSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsWhiteSpace(s.back())) s.remove_suffix(1);
    return s;
}

void SetUpRowLayout(engine::HorizontalOrVerticalLayoutGroup& group) {
    group.childForceExpandWidth = false;
    group.childForceExpandHeight = false;
    group.childAlignment = engine::TextAnchor::UpperCenter;
}

}  // namespace

void UIBitmapFont::Awake() {
    if (!GetComponent<engine::RectTransform>()) gameObject().AddComponent<engine::RectTransform>();
    Controller();
    if (auto* row = GetComponent<engine::HorizontalLayoutGroup>()) DestroyImmediate(row);
    layoutGroup = GetComponent<engine::VerticalLayoutGroup>();
    if (!layoutGroup) {
        auto* group = gameObject().AddComponent<engine::VerticalLayoutGroup>();
        SetUpRowLayout(*group);
        layoutGroup = group;
    }
    contentFilter = GetComponent<engine::ContentSizeFitter>();
    if (!contentFilter) {
        auto* fitter = gameObject().AddComponent<engine::ContentSizeFitter>();
        fitter->horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
        fitter->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
        contentFilter = fitter;
    }
}

UIBitmapFontController& UIBitmapFont::Controller() {
    if (fontController) return *fontController;
    fontController = engine::GameObject::FindObjectOfType<UIBitmapFontController>();
    if (!fontController)
        fontController =
            engine::GameObject::Create(std::string(CONTROLLER_NAME))->AddComponent<UIBitmapFontController>();
    return *fontController;
}

void UIBitmapFont::UpdateText(const std::string& newText, bool forceUpdate) {
    if (!forceUpdate && newText == _text) return;
    UIBitmapFontController& controller = Controller();
    _text = newText;
    ClearRows(controller);

    const std::u32string decoded = engine::TextGenerator::Decode(newText);
    std::u32string_view rest = Trim(decoded);
    while (true) {
        std::size_t feed = rest.find(U'\n');
        std::u32string_view line = Trim(rest.substr(0, feed));
        engine::GameObject* row = engine::GameObject::Create("Row", &gameObject());
        row->AddComponent<engine::RectTransform>();
        auto* group = row->AddComponent<engine::HorizontalLayoutGroup>();
        SetUpRowLayout(*group);
        group->spacing = _spacing.x;
        for (char32_t c : line)
            if (engine::Transform* glyph = controller.GetSprite(c, fontIndex, _color))
                glyph->SetParent(&row->transform(), false);
        if (feed == std::u32string_view::npos) break;
        rest.remove_prefix(feed + 1);
    }
}

void UIBitmapFont::ClearRows(UIBitmapFontController& controller) {
    engine::Transform& pool = controller.transform();
    engine::Transform& self = transform();
    for (int r = self.childCount() - 1; r >= 0; --r) {
        engine::Transform& row = *self.GetChild(r);
        for (int g = row.childCount() - 1; g >= 0; --g) row.GetChild(g)->SetParent(&pool, false);
        // The row goes at the end of the frame; inactive until then, it takes no place in the layout.
        row.gameObject().SetActive(false);
        Destroy(&row.gameObject());
    }
}

template <class Fn>
void UIBitmapFont::ForEachGlyphImage(Fn&& fn) const {
    for (engine::Transform* row : transform().Children())
        for (engine::Transform* glyph : row->Children())
            if (auto* image = glyph->gameObject().GetComponent<engine::Image>()) fn(*image);
}

void UIBitmapFont::UpdateColor(engine::Vec4 _newColor) {
    _color = _newColor;
    ForEachGlyphImage([&](engine::Image& image) { image.color = _newColor; });
}

void UIBitmapFont::UpdateSpacing(engine::Vec2 _newSpacing) {
    _spacing = _newSpacing;
    if (layoutGroup) layoutGroup->spacing = _newSpacing.y;
    for (engine::Transform* row : transform().Children())
        if (auto* group = row->gameObject().GetComponent<engine::HorizontalLayoutGroup>())
            group->spacing = _newSpacing.x;
}

void UIBitmapFont::CrossFadeColor(engine::Vec4 targetColor, float duration, bool ignoreTimeScale,
                                  bool useAlpha) {
    ForEachGlyphImage([&](engine::Image& image) {
        image.CrossFadeColor(targetColor, duration, ignoreTimeScale, useAlpha);
    });
}

void UIBitmapFont::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    ForEachGlyphImage([&](engine::Image& image) { image.CrossFadeAlpha(alpha, duration, ignoreTimeScale); });
}

}  // namespace ringline
