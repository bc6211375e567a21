// Look of an immediate-mode panel area: colours, padding, spacing and text scale.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct GuiStyle {
    Vec4 background{0.08f, 0.09f, 0.11f, 0.88f};
    Vec4 text{0.95f, 0.96f, 0.98f, 1.0f};
    Vec4 button{0.18f, 0.38f, 0.66f, 1.0f};
    Vec4 buttonHovered{0.24f, 0.48f, 0.80f, 1.0f};
    Vec4 buttonActive{0.12f, 0.28f, 0.52f, 1.0f};
    float padding = 8.0f;
    float spacing = 6.0f;
    float textScale = 1.0f;
};

}  // namespace engine
