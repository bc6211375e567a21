// One tree painted on a terrain. The position is normalised over the terrain (0..1 on each axis of its
// size); trees stand on the ground wherever it is, so y matters only to tools that read it back.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct TreeInstance {
    Vec3 position{0};
    int prototypeIndex = 0;
    float widthScale = 1.0f;
    float heightScale = 1.0f;
    // Multiplies the prototype material's colour (white keeps it).
    Vec4 color{1, 1, 1, 1};
    // Turn about the vertical axis, degrees.
    float rotation = 0.0f;
};

}  // namespace engine
