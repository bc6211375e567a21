// Builds the meshes of one square patch of a terrain at each level of detail, and measures how far
// each level strays from the full height map. Terrain caches what it builds; nothing here keeps state.
// Level L keeps every 2^L-th sample. A side whose neighbour is one level coarser folds its in-between
// edge vertices onto the coarse ones, so both patches share exactly the same edge vertices (no cracks
// and no T-junctions).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

class TerrainData;

class TerrainPatchMesher {
  public:
    // Sides that meet a coarser neighbour.
    enum Side : unsigned { LEFT = 1, RIGHT = 2, BOTTOM = 4, TOP = 8 };

    struct Patch {
        int x0 = 0;      // first sample column
        int z0 = 0;      // first sample row
        int cells = 0;   // cells along each side at level 0 (a power of two)
    };

    // World height (above the tile's base) of sample (x, z); x and z may be -1 or the resolution, one
    // sample beyond the tile, for normals that match across tiles.
    using HeightSource = std::function<float(int x, int z)>;

    // Vertices are relative to the patch's first sample; uv runs 0..1 over the whole tile.
    static std::shared_ptr<Mesh> Build(const HeightSource& height, const Patch& patch, int lod,
                                       unsigned coarserSides, Vec3 cellScale, int resolution);

    // The largest vertical gap, in world units, between the full height map and each level's surface
    // over the patch; never smaller at a coarser level.
    static std::vector<float> LevelErrors(const TerrainData& data, const Patch& patch, int levels);
};

}  // namespace engine
