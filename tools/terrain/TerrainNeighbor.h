// Sits on every terrain tile: when the tile starts it links the tile to its neighbours (so edges and
// levels of detail match across tiles) and sets the tile's drawing settings. FindNeighbors fills the
// links from the tiles' names, "Main Terrain_Slice_" + row + "_" + column; the world build calls it.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/terrain/Terrain.h"

namespace ringline {

class TerrainNeighbor final : public engine::Behaviour {
    RINGLINE_COMPONENT(TerrainNeighbor)
  public:
    static constexpr const char* TILE_NAME_PREFIX = "Main Terrain_Slice_";
    static constexpr float TREE_CROSS_FADE_LENGTH = 10.0f;
    static constexpr float HEIGHTMAP_PIXEL_ERROR = 34.0f;
    static constexpr float BASEMAP_DISTANCE = 350.0f;

    engine::Ref<engine::Terrain> left;
    engine::Ref<engine::Terrain> top;
    engine::Ref<engine::Terrain> right;
    engine::Ref<engine::Terrain> bottom;

    void Start() override;
    // Left is column - 1, right column + 1, top row + 1, bottom row - 1; a tile that is not in the scene
    // leaves its link empty. A name not of the tile form is refused with an error and changes nothing.
    void FindNeighbors();

    static std::string TileName(long long row, long long column);
};

}  // namespace ringline
