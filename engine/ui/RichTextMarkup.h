// Reads the tags of a rich-text label into runs of equally styled text: <b>, <i>, <color=#rrggbb[aa]>
// or <color=name>, <size=N>, nested in any order. A tag that is unknown, malformed or not closed in
// order is no tag: it stays in the text as written. RichText lays the runs out.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct RichTextStyle {
    bool bold = false;
    bool italic = false;
    // The label's own colour and size where no tag sets them.
    std::optional<Vec4> color;
    std::optional<float> size;

    bool operator==(const RichTextStyle&) const = default;
};

struct RichTextRun {
    std::string text;
    RichTextStyle style;

    bool operator==(const RichTextRun&) const = default;
};

class RichTextMarkup {
  public:
    // Neighbouring text of the same style is one run; empty runs are left out.
    static std::vector<RichTextRun> Parse(std::string_view text);
    // "#rrggbb", "#rrggbbaa" (hex digits of either case) or a colour name ("red", "orange", ...).
    static std::optional<Vec4> ParseColor(std::string_view value);
    // The text as shown, without the tags that took effect.
    static std::string PlainText(const std::vector<RichTextRun>& runs);

    static constexpr float MIN_SIZE = 1.0f;
    static constexpr float MAX_SIZE = 500.0f;
};

}  // namespace engine
