// A label drawn with a TrueType font: text, size, colour, alignment, line spacing, wrapping and
// overflow, optional best fit. HUD numbers, menu labels and the demo's counters are texts.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextGenerator.h"

namespace engine {

class Font;

class Text : public Graphic {
    RINGLINE_COMPONENT(Text)
  public:
    Text();
    // Copies the settings; the layout cache is rebuilt on use.
    Text(const Text& o);

    std::string text;
    // The default font when empty.
    std::shared_ptr<Font> font;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    // Shrinks (or grows) the size within the limits until the text fits its rectangle.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    const Font* activeFont() const;
    // The size used after best fit.
    int fontSizeUsed() const;
    // Laid out in the current rectangle.
    const TextGenerator::Result& layout() const;

    void PopulateMesh(UiMesh& mesh, float pixelScale) const override;
    std::shared_ptr<Texture> mainTexture() const override;
    void SetNativeSize() override;
    float minWidth() const override { return 0.0f; }
    float minHeight() const override { return 0.0f; }
    float preferredWidth() const override;
    float preferredHeight() const override;

  private:
    TextGenerationSettings Settings(Vec2 extents, int size) const;
    struct Cache {
        std::string text;
        const Font* font = nullptr;
        int size = 0;
        TextAnchor alignment{};
        float lineSpacing = 0;
        HorizontalWrapMode h{};
        VerticalWrapMode v{};
        Vec2 extents{-1.0f};
        bool bestFit = false;
        int minSize = 0, maxSize = 0;
        int usedSize = 0;
        TextGenerator::Result result;
    };
    mutable Cache cache;
    // Preferred sizes, measured again when what they depend on changes.
    struct Measure {
        std::string text;
        const Font* font = nullptr;
        int size = -1;
        float lineSpacing = 0;
        HorizontalWrapMode h{};
        float width = -1.0f;
        float preferredWidth = 0.0f;
        float preferredHeight = 0.0f;
    };
    const Measure& Measured() const;
    mutable Measure measure;
};

}  // namespace engine
