// The four ground textures of the engine-terrain ground, drawn in code from the palette (grass, rock,
// sand, and the dark soil of the forest floor), and the alpha-map weights each kind of land cover paints with them.
#pragma once

#include <array>
#include <vector>

#include "content/world/Landscape.h"
#include "engine/terrain/TerrainLayer.h"

namespace content {

struct GroundLayers {
    enum Index { GRASS = 0, ROCK = 1, SAND = 2, SOIL = 3, COUNT = 4 };

    static std::vector<engine::TerrainLayer> Make();
    // Weights of the four layers for a cover; they add up to 1.
    static std::array<float, COUNT> WeightsFor(Landscape::Cover cover);
};

}  // namespace content
