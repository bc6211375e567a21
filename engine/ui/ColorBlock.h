// Tints of a widget's target graphic per state, and how fast it fades between them.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct ColorBlock {
    Vec4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Vec4 pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Vec4 disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
};

}  // namespace engine
