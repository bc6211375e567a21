// The ground drawn by the engine's terrain: TILES x TILES tiles "Main Terrain_Slice_r_c", each a
// Terrain with its height-field collider and a TerrainNeighbor, the heights from the Landscape, the
// alpha maps painted from its land cover, the landscape's colours (snow, crops, sand) on its samples,
// and the trees as terrain tree instances. The rail corridor and the shores always draw at full
// detail, so no coarse patch rises over the track or the water. Over the cells of each tile that hold
// a tree lie the ground-kind objects the tree tool reads ("Desert Ground", "Forest Ground", "Mountain
// Ground", and "Forest Meadow" on meadows).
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
    // The ground-kind objects: a layer that collides with nothing, so only rays see them, this far above
    // the terrain's triangles.
    static constexpr int GROUND_KIND_LAYER = 11;
    static constexpr const char* GROUND_KIND_LAYER_NAME = "GroundKind";
    static constexpr float GROUND_KIND_LIFT = 0.05f;
    // Samples this near the centreline keep their patch at full detail.
    static constexpr float DETAIL_REACH = Landscape::CORRIDOR_FLAT + 2 * CELL;

    struct Tree {
        engine::Vec3 position;  // world, on the ground
        int prototype = 0;
        float scale = 1;
        float rotation = 0;  // degrees about y
    };

    // The cover a height cell is painted with and the ground kind laid over it: the cover at the
    // centre of the cell holding (x, z).
    static Landscape::Cover CellCover(const Landscape& land, float x, float z);

    // Builds the tiles under `parent` and links them; with `editTool` the first tile gets a
    // RaiseTerrain in mouse test mode.
    static std::vector<engine::Terrain*> Build(engine::GameObject& parent, const Landscape& land,
                                               std::vector<engine::TreePrototype> prototypes,
                                               const std::vector<Tree>& trees, bool editTool);
};

}  // namespace content
