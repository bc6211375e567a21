// Draws the trees of one Terrain: near trees as pooled objects with the prototype's mesh (same mesh
// and material, so the renderer instances them), far trees as one billboard mesh per cluster of patches,
// rebuilt only when the camera has moved far enough for that cell. Owned and driven by Terrain.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/terrain/TreeBillboardAtlas.h"

namespace engine {

class GameObject;
class MeshRenderer;
class Terrain;
class TerrainData;

class TerrainTrees {
  public:
    // Forgets the objects (they live under the terrain's patch object and go with it).
    void Reset();
    // Sorts the trees into cells; parent holds the tree objects. The billboard pictures are baked on the
    // first update.
    void Build(const Terrain& terrain, GameObject& parent);
    // The ground moved: trees follow it on the next update.
    void GroundChanged(const Terrain& terrain);
    void Update(const Terrain& terrain, Vec3 eye);
    void Hide();

    // What the last update drew.
    int meshTreeCount() const { return nearCount; }
    int billboardCount() const { return billboards; }
    long long billboardTriangles() const { return static_cast<long long>(billboards) * 2; }
    // Whether tree i is drawn as a mesh, as a billboard (either may be true in the cross-fade).
    bool DrawnAsMesh(int tree) const;
    bool DrawnAsBillboard(int tree) const;
    const std::shared_ptr<Material>& billboardMaterial() const { return billboardMat; }
    // Empty until an update has drawn the trees.
    const TreeBillboardAtlas& atlas() const { return billboardAtlas; }

  private:
    struct Cell {
        std::vector<int> trees;
        Vec3 min{0};
        Vec3 max{0};
        MeshRenderer* renderer = nullptr;
        std::shared_ptr<Mesh> mesh;
        Vec3 builtEye{1e30f};
        bool drawn = false;
    };
    void BakeBillboards(const TerrainData& data);
    void PlaceTrees(const Terrain& terrain);
    void RebuildBillboards(Cell& cell, const Terrain& terrain, Vec3 eye);
    std::shared_ptr<Material> NearMaterial(int prototype, Vec4 color, const Terrain& terrain);

    GameObject* root = nullptr;
    int cellsPerSide = 0;
    std::vector<Cell> cells;
    std::vector<Vec3> worldPositions;  // relative to the terrain's position
    std::vector<float> lastDistance;
    std::vector<std::uint8_t> drawnAs;  // bit 1 mesh, bit 2 billboard
    std::vector<MeshRenderer*> pool;
    std::vector<int> poolTree;
    TreeBillboardAtlas billboardAtlas;
    std::shared_ptr<Material> billboardMat;
    std::map<std::uint64_t, std::shared_ptr<Material>> tinted;
    int nearCount = 0;
    int billboards = 0;
    bool positionsDirty = true;
    bool atlasPending = false;
};

}  // namespace engine
