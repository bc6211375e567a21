// The ground of the world: terrain tiles "Main Terrain_Slice_r_c" (a flat-shaded mesh for drawing and a
// height field for physics, the same samples), the water and the trees. One builder, so the ground can
// move to the engine's terrain component in one place.
#pragma once

#include "content/world/Landscape.h"

#include <vector>

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine

namespace content {

struct GroundOptions {
    // Tiles of the engine's terrain (textured, level of detail, trees as terrain instances) instead
    // of the flat-shaded mesh tiles.
    bool engineTerrain = false;
    // With the engine's terrain: a RaiseTerrain in mouse test mode on the first tile.
    bool terrainEditTool = false;
};

struct Ground {
    static constexpr int TILES = 8;      // per side
    static constexpr int TILE_CELLS = 20;  // cells per tile side
    static constexpr float TILE_SIZE = Landscape::SIZE / TILES;
    static constexpr float CELL = TILE_SIZE / TILE_CELLS;
    // Trees and anything tall keep this far from the centreline.
    static constexpr float TREE_CLEARANCE = 14.0f;

    // "Ground" under `parent`: "Terrain" with the tiles, "Water", "Trees" (whose renderers are added to
    // `trees`, for the view distance to switch).
    static engine::GameObject* Build(engine::GameObject& parent, const Landscape& land,
                                     std::vector<engine::MeshRenderer*>& trees, const GroundOptions& options = {});
    // Where the drawn ground is at a plan position (the tiles' triangles, as the height field has them).
    static float SurfaceAt(const Landscape& land, float x, float z);

  private:
    static void BuildMeshTiles(engine::GameObject& terrain, const Landscape& land);
};

}  // namespace content
