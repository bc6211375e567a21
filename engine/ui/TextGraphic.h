// What plain and rich labels have in common: the text and how it is set (font, size, alignment, line
// spacing, wrapping and overflow), the font's glyph atlas as texture, and sizing to the text.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextGenerator.h"

namespace engine {

class Font;

class TextGraphic : public Graphic {
  public:
    TextGraphic();

    std::string text;
    // The default font when empty.
    std::shared_ptr<Font> font;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

    const Font* activeFont() const;

    std::shared_ptr<Texture> mainTexture() const override;
    void SetNativeSize() override;
    float minWidth() const override { return 0.0f; }
    float minHeight() const override { return 0.0f; }

  protected:
    // The label's settings for a rectangle of the given extents, at `size`.
    TextGenerationSettings LayoutSettings(Vec2 extents, int size) const;
};

}  // namespace engine
