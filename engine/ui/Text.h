// A label drawn with a TrueType font: text, size, colour, alignment, line spacing, wrapping and
// overflow, optional best fit. HUD numbers, menu labels and the demo's counters are texts.
#pragma once

#include <string>

#include "engine/ui/TextGenerator.h"
#include "engine/ui/TextGraphic.h"

namespace engine {

class Font;

class Text : public TextGraphic {
    RINGLINE_COMPONENT(Text)
  public:
    Text() = default;
    // Copies the settings; the layout cache is rebuilt on use.
    Text(const Text& o);

    // Shrinks (or grows) the size within the limits until the text fits its rectangle.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    // The size used after best fit.
    int fontSizeUsed() const;
    // Laid out in the current rectangle.
    const TextGenerator::Result& layout() const;

    void PopulateMesh(UiMesh& mesh, float pixelScale) const override;
    float preferredWidth() const override;
    float preferredHeight() const override;

  private:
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
