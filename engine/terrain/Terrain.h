// Draws a TerrainData tile at its object's position and keeps its collider in step. Usage:
//
//   auto data = std::make_shared<TerrainData>();
//   data->SetHeightmapResolution(513);
//   data->SetSize({1000, 120, 1000});
//   data->SetHeights(0, 0, grid);                      // normalised heights, rows along +Z
//   data->SetTerrainLayers({grass, rock});            // texture + tileSize each, at most four
//   data->SetAlphamaps(0, 0, weights);                // one weight per layer a cell
//   data->SetTreePrototypes({{"Pine", pineMesh, pineMaterial}});
//   data->SetTreeInstances(trees);                    // normalised positions
//   GameObject* tile = Terrain::CreateTerrainGameObject(data, "Tile_0_0");  // Terrain + HeightFieldCollider
//   tile->GetComponent<Terrain>()->SetNeighbors(left, top, right, bottom);
//
// The tile is split into square patches of (samples - 1) / 16 cells (at least 8; 32 cells at 513
// samples), grouped 4 x 4 into clusters. Each frame, after LateUpdate, TerrainSystem picks every
// patch's level of detail from the main camera: the coarsest level whose height error, seen from the
// camera, stays within heightmapPixelError pixels. Next patches differ by at most one level and share
// their edge vertices, inside the tile and across linked neighbours (links must be set on both tiles;
// the left and bottom tile of a shared edge own its heights). Patches nearer than basemapDistance
// blend the layer textures (Material::splatControl), tinted by the data's cell colours if it has any;
// farther ones show the base map, one colour texture baked from the layers and the tint, and a cluster
// that is wholly far draws as one merged mesh. Patches in the full-detail areas always draw their
// finest level.
//
// Height edits (TerrainData::SetHeights) update the meshes on show and the object's
// HeightFieldCollider at once; alpha-map edits re-bake the control texture and the base map for the
// edited cells. Trees nearer than treeBillboardDistance + treeCrossFadeLength are drawn as their
// prototype's mesh; from treeBillboardDistance to treeDistance as camera-facing billboards that
// dissolve in over treeCrossFadeLength. Terrains are axis-aligned: the object's rotation and scale are
// not applied.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/terrain/TerrainData.h"
#include "engine/terrain/TerrainTrees.h"

namespace engine {

class MeshRenderer;

class Terrain final : public Behaviour {
    RINGLINE_COMPONENT(Terrain)
  public:
    static constexpr const char* PATCHES_OBJECT = "Terrain Patches";

    Terrain() = default;
    explicit Terrain(std::shared_ptr<TerrainData> data) : terrainData(std::move(data)) {}
    // Copies the settings, the shared data and the links; the clone builds its own patches.
    Terrain(const Terrain& o);
    ~Terrain() override;

    // Assigning another data object is picked up on the next frame (or by Flush).
    std::shared_ptr<TerrainData> terrainData;
    // Largest height error a patch may show, in screen pixels.
    float heightmapPixelError = 5.0f;
    // Beyond it (metres from the camera) patches show the baked base map.
    float basemapDistance = 1000.0f;
    // Trees beyond it are not drawn.
    float treeDistance = 5000.0f;
    // Trees beyond it are billboards.
    float treeBillboardDistance = 50.0f;
    // Depth over which billboards fade in behind the meshes they replace.
    float treeCrossFadeLength = 5.0f;
    // Whether patches and tree meshes are drawn into the sun's shadow map.
    bool castShadows = true;
    bool drawHeightmap = true;
    bool drawTreesAndFoliage = true;

    // Height-sample rectangles whose patches always draw their finest level: a narrow feature cut into
    // the heights (a road or a rail bed, a shore line) that a coarse patch would bury under its
    // straight-line surface, however far away the camera is.
    void SetFullDetailAreas(std::vector<GridRect> areas);
    const std::vector<GridRect>& fullDetailAreas() const { return detailAreas; }
    bool PatchFullDetail(int px, int pz) const { return patches[PatchIndex(px, pz)].fullDetail; }

    // Links for level-of-detail and edge matching; nullptr clears a link.
    void SetNeighbors(Terrain* left, Terrain* top, Terrain* right, Terrain* bottom);
    Terrain* leftNeighbor() const { return left.get(); }
    Terrain* topNeighbor() const { return top.get(); }
    Terrain* rightNeighbor() const { return right.get(); }
    Terrain* bottomNeighbor() const { return bottom.get(); }

    // Ground height at a world position's x and z, in world units above the terrain's position (add
    // GetPosition().y for the world height); clamped to the tile's edge outside it. 0 without data.
    float SampleHeight(Vec3 worldPosition) const;
    // Unit surface normal under a world position; straight up without data.
    Vec3 SampleNormal(Vec3 worldPosition) const;
    Vec3 GetPosition() const;

    // Rebuilds patches, textures, trees and the collider from the data now.
    void Flush();

    // The patch layout and the state the last level-of-detail update left, for tools, tests and figures.
    int patchesPerSide() const { return perSide; }
    int patchCells() const { return cells; }
    int levelCount() const { return levels; }
    // Patches are grouped 4 × 4 into clusters; a cluster whose patches all show the base map is drawn
    // as one merged mesh (far ground costs one draw call per cluster, not sixteen).
    int clustersPerSide() const { return clusterSide; }
    bool ClusterMerged(int cx, int cz) const { return clusters[static_cast<std::size_t>(cz) * clusterSide + cx].merged; }
    int PatchLevel(int px, int pz) const { return patches[PatchIndex(px, pz)].lod; }
    bool PatchUsesBaseMap(int px, int pz) const { return patches[PatchIndex(px, pz)].far; }
    MeshRenderer* PatchRenderer(int px, int pz) const { return patches[PatchIndex(px, pz)].renderer; }
    // Triangles of the patch and cluster meshes now drawn (before frustum culling).
    long long PatchTriangles() const;
    const std::shared_ptr<Material>& splatMaterial() const { return nearMaterial; }
    const std::shared_ptr<Material>& baseMapMaterial() const { return farMaterial; }
    const std::shared_ptr<Texture>& baseMap() const { return baseMapTexture; }
    const TerrainTrees& trees() const { return treeDrawer; }

    // A new object holding a Terrain and a HeightFieldCollider for the data.
    static GameObject* CreateTerrainGameObject(std::shared_ptr<TerrainData> data,
                                               std::string name = "Terrain");

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class TerrainSystem;
    friend class TerrainTrees;

    struct Patch {
        MeshRenderer* renderer = nullptr;
        std::vector<float> errors;
        float minHeight = 0;  // world units above the terrain's position
        float maxHeight = 0;
        int lod = 0;
        int wantedLod = 0;
        unsigned sides = 0;
        bool far = false;
        bool fullDetail = false;
        float distance = 0;
        std::map<unsigned, std::shared_ptr<Mesh>> meshes;  // by level * 16 + coarser sides
    };

    struct Cluster {
        MeshRenderer* renderer = nullptr;
        std::vector<const Mesh*> members;  // the patch meshes the merged mesh was built from
        bool merged = false;
    };
    static constexpr int CLUSTER_PATCHES = 4;

    std::size_t PatchIndex(int px, int pz) const { return static_cast<std::size_t>(pz) * perSide + px; }
    bool Built() const { return builtData != nullptr && !patches.empty() && patchRoot; }
    void Build();
    void TearDown();
    void Subscribe();
    void Unsubscribe();
    // The whole grid, or only the block an edit changed.
    void SyncCollider(const GridRect* block = nullptr);
    void MeasurePatch(int px, int pz);
    void MarkFullDetail();
    Bounds PatchWorldBounds(int px, int pz) const;
    // A linked neighbour that can share edges with this tile (same resolution), or nullptr.
    Terrain* Compatible(const Ref<Terrain>& link) const;
    // World height of sample (x, z) as drawn: edge samples come from the owning neighbour, samples one
    // beyond the tile from the neighbour there.
    float DrawnHeight(int x, int z, int depth = 0) const;
    // The patch beside (px, pz) on a side, possibly on a linked tile; nullptr at an open edge.
    const Patch* NeighbourPatch(int px, int pz, unsigned side, const Terrain** owner = nullptr) const;
    std::shared_ptr<Mesh> MeshFor(int px, int pz, int lod, unsigned sides);
    void InvalidatePatches(GridRect samples);
    void InvalidateEdges();
    // Linked tiles that draw some of this tile's samples rebuild their edge patches.
    void RefreshReaders();
    void OnHeightsChanged(GridRect rect);
    void OnAlphamapsChanged(GridRect rect);

    // Called by TerrainSystem each frame: wanted levels, then the neighbour limit, then the meshes.
    void ChooseLevels(Vec3 eye, float pixelsPerRadian);
    bool LimitLevels();
    void ApplyLevels();
    // Merges the clusters that are wholly far and splits the others.
    void UpdateClusters();
    void UpdateTrees(Vec3 eye);

    Ref<Terrain> left, top, right, bottom;
    std::vector<GridRect> detailAreas;

    std::shared_ptr<TerrainData> builtData;
    int resolution = 0;
    int cells = 0;
    int perSide = 0;
    int levels = 0;
    std::vector<Patch> patches;
    int clusterSide = 0;
    int clusterPatches = 0;
    std::vector<Cluster> clusters;
    Ref<GameObject> patchRoot;
    std::shared_ptr<Texture> controlTexture;
    std::shared_ptr<Texture> baseMapTexture;
    std::shared_ptr<Texture> colorTexture;  // null without cell colours
    std::shared_ptr<Material> nearMaterial;
    std::shared_ptr<Material> farMaterial;
    TerrainTrees treeDrawer;
    EventHandle heightsHandle, alphasHandle, treesHandle, layoutHandle;
    bool layoutDirty = false;
};

}  // namespace engine
