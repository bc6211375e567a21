// The ground drawn by the engine's terrain: TILES x TILES tiles "Main Terrain_Slice_r_c", each a
// Terrain with its height-field collider and a TerrainNeighbor, the heights from the Landscape, the
// alpha maps painted from its land cover, and the trees as terrain tree instances (the terrain draws
// near ones as meshes and far ones as billboards, cheaper than one object per tree).
#pragma once

#include <vector>

#include "content/world/Landscape.h"
#include "engine/terrain/TreePrototype.h"

namespace engine {
class GameObject;
class Terrain;
}  // namespace engine

namespace content {

struct TerrainGround {
    static constexpr int TILES = 4;      // per side
    static constexpr int SAMPLES = 65;   // height samples per tile side
    static constexpr int ALPHA_CELLS = 64;
    static constexpr float TILE_SIZE = Landscape::SIZE / TILES;
    static constexpr float CELL = TILE_SIZE / (SAMPLES - 1);

    struct Tree {
        engine::Vec3 position;  // world, on the ground
        int prototype = 0;
        float scale = 1;
        float rotation = 0;  // degrees about y
    };

    // Builds the tiles under `parent` and links them; with `editTool` the first tile gets a
    // RaiseTerrain in mouse test mode.
    static std::vector<engine::Terrain*> Build(engine::GameObject& parent, const Landscape& land,
                                               std::vector<engine::TreePrototype> prototypes,
                                               const std::vector<Tree>& trees, bool editTool);
};

}  // namespace content
