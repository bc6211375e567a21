// A label whose text carries style tags: <b>bold</b>, <i>italic</i>, <color=#rrggbb[aa]> or a colour
// name, <size=N>, nested; other tags show as written. Drawn from the same font and glyph atlas as plain
// texts: bold thickens each glyph, italic shears it. Menu item buttons write their titles to one.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/RichTextLayout.h"
#include "engine/ui/RichTextMarkup.h"
#include "engine/ui/TextGraphic.h"

namespace engine {

class Font;

// `text` carries the tags.
class RichText : public TextGraphic {
    RINGLINE_COMPONENT(RichText)
  public:
    RichText() = default;
    // Copies the settings; the layout cache is rebuilt on use.
    RichText(const RichText& o);

    // Rightward lean of italic glyphs per unit of height above the baseline.
    static constexpr float ITALIC_SHEAR = 0.21f;

    const std::vector<RichTextRun>& runs() const;
    // The text as shown, tags that took effect removed.
    std::string plainText() const { return RichTextMarkup::PlainText(runs()); }
    // Laid out in the current rectangle.
    const RichTextLayout::Result& layout() const;

    void PopulateMesh(UiMesh& mesh, float pixelScale) const override;
    float preferredWidth() const override;
    float preferredHeight() const override;

  private:
    // Layouts are cached against everything they depend on.
    struct Key {
        std::string text;
        const Font* font = nullptr;
        int size = -1;
        TextAnchor alignment{};
        float lineSpacing = 0;
        HorizontalWrapMode h{};
        VerticalWrapMode v{};
        Vec2 extents{-1.0f};
        bool operator==(const Key&) const = default;
    };
    Key KeyFor(Vec2 extents, HorizontalWrapMode h, VerticalWrapMode v) const;
    mutable std::string parsedText;
    mutable std::vector<RichTextRun> parsed;
    mutable bool parsedOnce = false;
    mutable Key layoutKey, measureKey;
    mutable RichTextLayout::Result laidOut, measured;
};

}  // namespace engine
