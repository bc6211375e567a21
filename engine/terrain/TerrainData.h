// The data of one terrain tile, shared by the Terrain that draws it and the tools that edit it:
// a square height map (normalised 0..1) spread over a world size, alpha maps that weight up to four
// texture layers, and the trees painted on it. Edits raise change events; Terrain listens and keeps
// its meshes, textures, trees and collider in step.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/terrain/TerrainGrid.h"
#include "engine/terrain/TerrainLayer.h"
#include "engine/terrain/TreeInstance.h"
#include "engine/terrain/TreePrototype.h"

namespace engine {

class TerrainData {
  public:
    static constexpr int MIN_HEIGHTMAP_RESOLUTION = 33;
    static constexpr int MAX_HEIGHTMAP_RESOLUTION = 4097;
    static constexpr int MIN_ALPHAMAP_RESOLUTION = 16;
    static constexpr int MAX_ALPHAMAP_RESOLUTION = 2048;
    static constexpr int MAX_LAYERS = 4;

    TerrainData();
    TerrainData(const TerrainData&) = delete;
    TerrainData& operator=(const TerrainData&) = delete;

    std::string name;

    // Samples along each side: rounded to the nearest 2^n + 1 within 33..4097. Clears the heights.
    int heightmapResolution() const { return resolution; }
    void SetHeightmapResolution(int samples);
    int heightmapWidth() const { return resolution; }
    int heightmapHeight() const { return resolution; }

    // World extent: x and z across the tile, y the height that a normalised 1 reaches.
    Vec3 size() const { return worldSize; }
    // Refused with an error unless every component is positive.
    bool SetSize(Vec3 value);
    // World size of one height-map cell along x and z, and the height scale in y.
    Vec3 heightmapScale() const;

    // Heights of the block at column xBase, row yBase (row = z). Out-of-range blocks are refused with an
    // error and give an empty grid.
    HeightGrid GetHeights(int xBase, int yBase, int width, int height) const;
    // Writes the block; values are clamped to 0..1. A block reaching outside the map or holding a
    // non-finite value is refused with an error and changes nothing.
    bool SetHeights(int xBase, int yBase, const HeightGrid& block);
    float GetHeight(int x, int z) const { return heights[static_cast<std::size_t>(z) * resolution + x]; }
    const std::vector<float>& rawHeights() const { return heights; }

    // World height above the tile's base at a normalised position (0..1 across the tile), on the same
    // triangles the collider and the finest mesh use.
    float GetInterpolatedHeight(float x01, float z01) const;
    // Unit surface normal at a normalised position.
    Vec3 GetInterpolatedNormal(float x01, float z01) const;

    // Cells along each side of the alpha maps, clamped to 16..2048. Resets every cell to layer 0.
    int alphamapResolution() const { return alphaResolution; }
    void SetAlphamapResolution(int cells);
    int alphamapWidth() const { return alphaResolution; }
    int alphamapHeight() const { return alphaResolution; }
    // One weight per terrain layer (at least one, even with no layer set).
    int alphamapLayers() const { return layerCount; }
    AlphaGrid GetAlphamaps(int xBase, int yBase, int width, int height) const;
    // The block must have alphamapLayers() layers and lie inside the maps; weights are clamped to 0..1.
    bool SetAlphamaps(int xBase, int yBase, const AlphaGrid& block);
    float GetAlpha(int x, int z, int layer) const {
        return alphas[(static_cast<std::size_t>(z) * alphaResolution + x) * layerCount + layer];
    }
    // One colour per alpha-map cell (rows along +Z), multiplying whatever the layers show there: hues
    // that vary more finely than four layers can (snow caps, fields of several crops). Empty means
    // white. A list of the wrong length or holding a non-finite value is refused with an error; a new
    // alpha-map resolution clears it.
    const std::vector<Vec4>& cellColors() const { return colors; }
    bool SetCellColors(std::vector<Vec4> value);
    Vec4 GetCellColor(int x, int z) const {
        return colors.empty() ? Vec4(1.0f) : colors[static_cast<std::size_t>(z) * alphaResolution + x];
    }

    const std::vector<TerrainLayer>& terrainLayers() const { return layers; }
    // At most four; a fifth and later are refused. Existing weights are kept for the layers that stay.
    bool SetTerrainLayers(std::vector<TerrainLayer> value);

    const std::vector<TreePrototype>& treePrototypes() const { return prototypes; }
    // Trees whose prototype index falls outside the new list are kept but not drawn.
    void SetTreePrototypes(std::vector<TreePrototype> value);
    const std::vector<TreeInstance>& treeInstances() const { return trees; }
    int treeInstanceCount() const { return static_cast<int>(trees.size()); }
    // Instances naming an unknown prototype are refused with an error.
    bool SetTreeInstances(std::vector<TreeInstance> value);
    bool AddTreeInstance(const TreeInstance& tree);

    // Raised after an edit, with the bounding rectangle of the samples (heights) or cells (alpha maps)
    // whose value changed; not raised when nothing changed.
    Event<GridRect> heightsChanged;
    Event<GridRect> alphamapsChanged;
    Event<> treesChanged;
    // Resolution, size, layers or prototypes changed: everything derived must be rebuilt.
    Event<> layoutChanged;

  private:
    bool ValidTrees(const std::vector<TreeInstance>& value) const;
    void ResetAlphas();

    int resolution = MIN_HEIGHTMAP_RESOLUTION;
    Vec3 worldSize{1000, 600, 1000};
    std::vector<float> heights;
    int alphaResolution = 512;
    int layerCount = 1;
    std::vector<float> alphas;
    std::vector<Vec4> colors;
    std::vector<TerrainLayer> layers;
    std::vector<TreePrototype> prototypes;
    std::vector<TreeInstance> trees;
};

}  // namespace engine
