// The textures a terrain draws with, made on the CPU from its data: the control texture whose RGBA
// holds the weights of layers 0..3 (near patches blend the layer textures by it), and the base map,
// one colour per alpha-map cell baked from the layers' average colours and the cell colours (far
// patches show it alone), and the colour map of the cell colours that tints the near blend.
// Both have one texel per alpha-map cell, rows along +Z, so edits update the same rectangle.
#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/terrain/TerrainGrid.h"

namespace engine {

class TerrainData;

class TerrainTextures {
  public:
    static std::shared_ptr<Texture> MakeControl(const TerrainData& data);
    static std::shared_ptr<Texture> MakeBaseMap(const TerrainData& data);
    // Null when the data has no cell colours.
    static std::shared_ptr<Texture> MakeColorMap(const TerrainData& data);
    // Re-bake the cells of rect (alpha-map cells) after an alpha-map edit.
    static void UpdateControl(Texture& control, const TerrainData& data, GridRect rect);
    static void UpdateBaseMap(Texture& baseMap, const TerrainData& data, GridRect rect);
    static void UpdateColorMap(Texture& colorMap, const TerrainData& data, GridRect rect);
    // What a layer looks like from far away: the mean of its texture (white without one).
    static Vec4 AverageColor(const Texture* texture);
};

}  // namespace engine
