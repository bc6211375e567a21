// A label drawn from a bitmap font: one row object per text line, one glyph image per character, stacked
// and sized by layout groups. Menu items and the service test scene set its text.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class ContentSizeFitter;
class VerticalLayoutGroup;
}  // namespace engine

namespace ringline {

class UIBitmapFontController;

class UIBitmapFont : public engine::Behaviour {
    RINGLINE_COMPONENT(UIBitmapFont)

  public:
    UIBitmapFont() = default;
    // Settings only; the copy finds its own controller, layout group and fitter when it wakes.
    UIBitmapFont(const UIBitmapFont& other)
        : Behaviour(other),
          _text(other._text),
          _color(other._color),
          _spacing(other._spacing),
          fontIndex(other.fontIndex) {}

    std::string _text;
    engine::Vec4 _color{1.0f, 1.0f, 1.0f, 1.0f};
    // x: gap between glyphs of a row, y: gap between rows.
    engine::Vec2 _spacing{0.0f, 0.0f};
    int fontIndex = 0;
    engine::Ref<UIBitmapFontController> fontController;
    engine::Ref<engine::VerticalLayoutGroup> layoutGroup;
    engine::Ref<engine::ContentSizeFitter> contentFilter;

    const std::string& text() const { return _text; }
    // Always rebuilds, even for the same text.
    void SetText(const std::string& value) { UpdateText(value, true); }
    engine::Vec4 color() const { return _color; }
    void SetColor(engine::Vec4 value) { UpdateColor(value); }
    engine::Vec2 spacing() const { return _spacing; }
    void SetSpacing(engine::Vec2 value) { UpdateSpacing(value); }

    // Rebuilds the rows when forced or when the text changed. Outer white space and that of each line
    // is trimmed; characters the font lacks are left out.
    void UpdateText(const std::string& newText, bool forceUpdate);
    void UpdateColor(engine::Vec4 _newColor);
    void UpdateSpacing(engine::Vec2 _newSpacing);
    // Fades the glyphs present now; color keeps its value.
    void CrossFadeColor(engine::Vec4 targetColor, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    void Awake() override;

  private:
    UIBitmapFontController& Controller();
    void ClearRows(UIBitmapFontController& controller);
    template <class Fn>
    void ForEachGlyphImage(Fn&& fn) const;
};

}  // namespace ringline
