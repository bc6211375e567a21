// The ground of the world: the engine's terrain tiles "Main Terrain_Slice_r_c" (TerrainGround), the
// water and the trees. The trees are painted on the tiles as tree instances; the terrain's tree tool
// turns them into objects once the build has ended and rays meet the ground (PlantTrees, run by the
// GroundTreePlanter on "Ground" when it starts).
#pragma once

#include "content/world/Landscape.h"

#include <memory>
#include <vector>

#include "engine/core/ObjectTemplate.h"

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine

namespace ringline {
class TerrainTreeToObject;
}

namespace content {

struct GroundOptions {
    // A RaiseTerrain in mouse test mode on the first tile.
    bool terrainEditTool = false;
};

// What the build leaves for PlantTrees: the converter and the templates it instantiates.
struct GroundTrees {
    ringline::TerrainTreeToObject* converter = nullptr;
    std::vector<std::shared_ptr<engine::ObjectTemplate>> templates;
};

struct Ground {
    // Trees and anything tall keep this far from the centreline.
    static constexpr float TREE_CLEARANCE = 14.0f;

    // "Ground" under `parent`, holding a GroundTreePlanter: "Terrain" with the tiles and the
    // ground-kind objects, "Water", and "Trees", empty until the planter starts.
    static engine::GameObject* Build(engine::GameObject& parent, const Landscape& land,
                                     const GroundOptions& options = {});
    // Once rays meet the ground: one object per painted tree under "Trees", picked by the kind of
    // ground under it; the tiles then no longer draw those trees themselves. Returns their renderers,
    // for the view distance to switch.
    static std::vector<engine::MeshRenderer*> PlantTrees(GroundTrees& trees);
    // Where the ground is at a plan position: the terrain's samples on the triangles its collider and
    // its finest patches use, so objects stand on what is drawn and what collides.
    static float SurfaceAt(const Landscape& land, float x, float z);
};

}  // namespace content
