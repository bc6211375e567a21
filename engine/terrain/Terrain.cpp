#include "engine/terrain/Terrain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/terrain/TerrainPatchMesher.h"
#include "engine/terrain/TerrainSystem.h"
#include "engine/terrain/TerrainTextures.h"

namespace engine {

namespace {
constexpr unsigned SIDES[4] = {TerrainPatchMesher::LEFT, TerrainPatchMesher::RIGHT, TerrainPatchMesher::BOTTOM,
                               TerrainPatchMesher::TOP};
}

Terrain::Terrain(const Terrain& o)
    : Behaviour(o),
      terrainData(o.terrainData),
      heightmapPixelError(o.heightmapPixelError),
      basemapDistance(o.basemapDistance),
      treeDistance(o.treeDistance),
      treeBillboardDistance(o.treeBillboardDistance),
      treeCrossFadeLength(o.treeCrossFadeLength),
      castShadows(o.castShadows),
      drawHeightmap(o.drawHeightmap),
      drawTreesAndFoliage(o.drawTreesAndFoliage),
      left(o.left),
      top(o.top),
      right(o.right),
      bottom(o.bottom),
      detailAreas(o.detailAreas) {}

Terrain::~Terrain() { Unsubscribe(); }

GameObject* Terrain::CreateTerrainGameObject(std::shared_ptr<TerrainData> data, std::string name) {
    GameObject* go = GameObject::Create(std::move(name));
    go->AddComponent<Terrain>(data);
    go->AddComponent<HeightFieldCollider>();
    // Outside an object build the terrain is already live and built without its collider.
    if (Terrain* t = go->GetComponent<Terrain>(); t && t->Built()) t->SyncCollider();
    return go;
}

void Terrain::SetNeighbors(Terrain* l, Terrain* t, Terrain* r, Terrain* b) {
    left = l;
    top = t;
    right = r;
    bottom = b;
    InvalidateEdges();
}

void Terrain::SetFullDetailAreas(std::vector<GridRect> areas) {
    detailAreas = std::move(areas);
    MarkFullDetail();
}

void Terrain::MarkFullDetail() {
    for (int pz = 0; pz < perSide && !patches.empty(); ++pz)
        for (int px = 0; px < perSide; ++px) {
            // A patch spans samples px * cells .. (px + 1) * cells, both ends included.
            const int x0 = px * cells, z0 = pz * cells, x1 = x0 + cells, z1 = z0 + cells;
            bool hit = false;
            for (const GridRect& r : detailAreas)
                hit = hit || (r.width > 0 && r.height > 0 && r.x <= x1 && r.x + r.width - 1 >= x0 && r.y <= z1 &&
                              r.y + r.height - 1 >= z0);
            patches[PatchIndex(px, pz)].fullDetail = hit;
        }
}

Vec3 Terrain::GetPosition() const { return transform().position(); }

float Terrain::SampleHeight(Vec3 worldPosition) const {
    if (!terrainData) return 0.0f;
    const Vec3 local = worldPosition - GetPosition();
    const Vec3 size = terrainData->size();
    return terrainData->GetInterpolatedHeight(local.x / size.x, local.z / size.z);
}

Vec3 Terrain::SampleNormal(Vec3 worldPosition) const {
    if (!terrainData) return {0, 1, 0};
    const Vec3 local = worldPosition - GetPosition();
    const Vec3 size = terrainData->size();
    return terrainData->GetInterpolatedNormal(local.x / size.x, local.z / size.z);
}

void Terrain::OnEnable() {
    World::Current().Get<TerrainSystem>().Add(this);
    // Edits made while disabled were not followed: start from the data as it is now.
    if (terrainData) Build();
}

void Terrain::OnDisable() {
    if (TerrainSystem* s = World::TryCurrent() ? World::TryCurrent()->Find<TerrainSystem>() : nullptr) s->Remove(this);
    Unsubscribe();
    if (patchRoot && !isBeingDestroyed()) patchRoot->SetActive(false);
}

void Terrain::OnDestroy() {
    Unsubscribe();
    patchRoot = nullptr;
}

void Terrain::Flush() {
    if (terrainData) Build();
    else TearDown();
}

void Terrain::Subscribe() {
    Unsubscribe();
    if (!builtData) return;
    heightsHandle = builtData->heightsChanged.Add([this](GridRect r) { OnHeightsChanged(r); });
    alphasHandle = builtData->alphamapsChanged.Add([this](GridRect r) { OnAlphamapsChanged(r); });
    treesHandle = builtData->treesChanged.Add([this] {
        if (GameObject* root = patchRoot.get()) treeDrawer.Build(*this, *root);
    });
    // Layout changes arrive in groups (resolution, then heights); rebuild once, on the next update.
    layoutHandle = builtData->layoutChanged.Add([this] { layoutDirty = true; });
}

void Terrain::Unsubscribe() {
    if (builtData) {
        builtData->heightsChanged.Remove(heightsHandle);
        builtData->alphamapsChanged.Remove(alphasHandle);
        builtData->treesChanged.Remove(treesHandle);
        builtData->layoutChanged.Remove(layoutHandle);
    }
    heightsHandle = alphasHandle = treesHandle = layoutHandle = {};
}

void Terrain::TearDown() {
    Unsubscribe();
    treeDrawer.Reset();
    patches.clear();
    if (GameObject* root = patchRoot.get()) Object::DestroyImmediate(root);
    patchRoot = nullptr;
    builtData = nullptr;
}

void Terrain::Build() {
    TearDown();
    // A clone brings a copy of the original's patches along; it builds its own.
    std::vector<GameObject*> stale;
    for (Transform* child : transform().Children())
        if (child->gameObject().name == PATCHES_OBJECT) stale.push_back(&child->gameObject());
    for (GameObject* go : stale) Object::DestroyImmediate(go);
    if (!terrainData) return;
    builtData = terrainData;
    layoutDirty = false;
    const TerrainData& data = *builtData;
    resolution = data.heightmapResolution();
    const int samples = resolution - 1;
    cells = std::max(8, samples / 16);
    perSide = samples / cells;
    levels = 1;
    while ((1 << levels) <= cells) ++levels;

    controlTexture = TerrainTextures::MakeControl(data);
    baseMapTexture = TerrainTextures::MakeBaseMap(data);
    nearMaterial = Material::Create({1, 1, 1, 1}, data.name + " layers");
    nearMaterial->splatControl = controlTexture;
    // Cell colours tint the blend; the base map has them baked in.
    colorTexture = TerrainTextures::MakeColorMap(data);
    nearMaterial->texture = colorTexture;
    for (std::size_t i = 0; i < data.terrainLayers().size() && i < 4; ++i) {
        const TerrainLayer& layer = data.terrainLayers()[i];
        nearMaterial->splatLayers[i] = layer.diffuseTexture;
        const Vec2 tile = glm::max(layer.tileSize, Vec2(1e-3f));
        nearMaterial->splatTiling[i] = Vec2(data.size().x, data.size().z) / tile;
    }
    farMaterial = Material::Create({1, 1, 1, 1}, data.name + " base map");
    farMaterial->texture = baseMapTexture;

    GameObject* root = GameObject::Create(PATCHES_OBJECT, &gameObject());
    patchRoot = root;
    root->transform().SetLocalPosition({0, 0, 0});
    const Vec3 scale = data.heightmapScale();
    patches.assign(static_cast<std::size_t>(perSide) * perSide, Patch{});
    for (int pz = 0; pz < perSide; ++pz)
        for (int px = 0; px < perSide; ++px) {
            GameObject* go = GameObject::Create("Patch " + std::to_string(px) + "_" + std::to_string(pz), root);
            go->layer = gameObject().layer;
            go->transform().SetLocalPosition({px * cells * scale.x, 0, pz * cells * scale.z});
            Patch& p = patches[PatchIndex(px, pz)];
            p.renderer = go->AddComponent<MeshRenderer>();
            p.renderer->material = nearMaterial;
            p.lod = p.wantedLod = levels - 1;
            MeasurePatch(px, pz);
        }
    for (int pz = 0; pz < perSide; ++pz)
        for (int px = 0; px < perSide; ++px) {
            Patch& p = patches[PatchIndex(px, pz)];
            p.renderer->mesh = MeshFor(px, pz, p.lod, 0);
        }
    MarkFullDetail();
    clusterPatches = std::min(CLUSTER_PATCHES, perSide);
    clusterSide = perSide / clusterPatches;
    clusters.assign(static_cast<std::size_t>(clusterSide) * clusterSide, Cluster{});
    for (int cz = 0; cz < clusterSide; ++cz)
        for (int cx = 0; cx < clusterSide; ++cx) {
            GameObject* go = GameObject::Create("Cluster " + std::to_string(cx) + "_" + std::to_string(cz), root);
            go->layer = gameObject().layer;
            go->transform().SetLocalPosition(
                {cx * clusterPatches * cells * scale.x, 0, cz * clusterPatches * cells * scale.z});
            Cluster& c = clusters[static_cast<std::size_t>(cz) * clusterSide + cx];
            c.renderer = go->AddComponent<MeshRenderer>();
            c.renderer->material = farMaterial;
            c.renderer->SetEnabled(false);
        }
    treeDrawer.Build(*this, *root);
    SyncCollider();
    Subscribe();
    RefreshReaders();
}

void Terrain::SyncCollider(const GridRect* block) {
    auto* collider = GetComponent<HeightFieldCollider>();
    if (!collider || !builtData) return;
    const TerrainData& data = *builtData;
    const float scale = data.size().y;
    const Vec3 s = data.heightmapScale();
    const bool sameGrid = collider->columnCount() == resolution && collider->rowCount() == resolution &&
                          collider->cellSize() == Vec2(s.x, s.z);
    // A block of most of the grid costs less as a whole rebuild than as a refresh around it.
    const bool small = block && 2 * static_cast<long long>(block->width) * block->height <
                                    static_cast<long long>(resolution) * resolution;
    if (small && sameGrid) {
        // Only the block: the collider then refreshes just the triangles around it.
        std::vector<float> values;
        values.reserve(static_cast<std::size_t>(block->width) * block->height);
        for (int z = block->y; z < block->y + block->height; ++z)
            for (int x = block->x; x < block->x + block->width; ++x) values.push_back(data.GetHeight(x, z) * scale);
        collider->SetHeightsRegion(block->x, block->y, block->width, block->height, values);
        return;
    }
    std::vector<float> world(data.rawHeights().size());
    std::transform(data.rawHeights().begin(), data.rawHeights().end(), world.begin(),
                   [scale](float h) { return h * scale; });
    collider->SetHeights(resolution, resolution, std::move(world), Vec2(s.x, s.z));
}

void Terrain::MeasurePatch(int px, int pz) {
    Patch& p = patches[PatchIndex(px, pz)];
    const TerrainData& data = *builtData;
    const TerrainPatchMesher::Patch area{px * cells, pz * cells, cells};
    p.errors = TerrainPatchMesher::LevelErrors(data, area, levels);
    float lo = 1.0f, hi = 0.0f;
    for (int z = area.z0; z <= area.z0 + cells; ++z)
        for (int x = area.x0; x <= area.x0 + cells; ++x) {
            lo = std::min(lo, data.GetHeight(x, z));
            hi = std::max(hi, data.GetHeight(x, z));
        }
    p.minHeight = lo * data.size().y;
    p.maxHeight = hi * data.size().y;
}

Bounds Terrain::PatchWorldBounds(int px, int pz) const {
    const Patch& p = patches[PatchIndex(px, pz)];
    const Vec3 s = builtData->heightmapScale();
    const Vec3 origin = GetPosition() + Vec3(px * cells * s.x, 0, pz * cells * s.z);
    return Bounds{origin + Vec3(0, p.minHeight, 0), origin + Vec3(cells * s.x, p.maxHeight, cells * s.z)};
}

long long Terrain::PatchTriangles() const {
    long long n = 0;
    auto add = [&n](const MeshRenderer* r) {
        if (r && r->enabled() && r->mesh) n += static_cast<long long>(r->mesh->triangleCount());
    };
    for (const Patch& p : patches) add(p.renderer);
    for (const Cluster& c : clusters) add(c.renderer);
    return n;
}

Terrain* Terrain::Compatible(const Ref<Terrain>& link) const {
    Terrain* t = link.get();
    if (!t || t == this || !t->builtData || t->resolution != resolution || t->layoutDirty) return nullptr;
    return t;
}

float Terrain::DrawnHeight(int x, int z, int depth) const {
    const int last = resolution - 1;
    // Links that loop back on themselves stop here instead of recursing for ever.
    const bool follow = depth < 4;
    const float base = GetPosition().y;
    if (follow) {
        if (x < 0) {
            if (Terrain* t = Compatible(left)) return t->DrawnHeight(x + last, z, depth + 1);
        } else if (x > last) {
            if (Terrain* t = Compatible(right)) return t->DrawnHeight(x - last, z, depth + 1);
        } else if (z < 0) {
            if (Terrain* t = Compatible(bottom)) return t->DrawnHeight(x, z + last, depth + 1);
        } else if (z > last) {
            if (Terrain* t = Compatible(top)) return t->DrawnHeight(x, z - last, depth + 1);
        } else if (x == 0) {
            if (Terrain* t = Compatible(left)) return t->DrawnHeight(last, z, depth + 1);
        } else if (z == 0) {
            if (Terrain* t = Compatible(bottom)) return t->DrawnHeight(x, last, depth + 1);
        }
    }
    x = std::clamp(x, 0, last);
    z = std::clamp(z, 0, last);
    return base + builtData->GetHeight(x, z) * builtData->size().y;
}

const Terrain::Patch* Terrain::NeighbourPatch(int px, int pz, unsigned side, const Terrain** owner) const {
    const Terrain* t = this;
    int nx = px, nz = pz;
    if (side == TerrainPatchMesher::LEFT) --nx;
    if (side == TerrainPatchMesher::RIGHT) ++nx;
    if (side == TerrainPatchMesher::BOTTOM) --nz;
    if (side == TerrainPatchMesher::TOP) ++nz;
    if (nx < 0) t = Compatible(left), nx += perSide;
    else if (nx >= perSide) t = Compatible(right), nx -= perSide;
    else if (nz < 0) t = Compatible(bottom), nz += perSide;
    else if (nz >= perSide) t = Compatible(top), nz -= perSide;
    if (!t || !t->isActiveAndEnabled() || t->patches.empty()) return nullptr;
    if (owner) *owner = t;
    return &t->patches[t->PatchIndex(nx, nz)];
}

std::shared_ptr<Mesh> Terrain::MeshFor(int px, int pz, int lod, unsigned sides) {
    Patch& p = patches[PatchIndex(px, pz)];
    const unsigned key = static_cast<unsigned>(lod) * 16u + sides;
    if (auto it = p.meshes.find(key); it != p.meshes.end()) return it->second;
    const float base = GetPosition().y;
    auto mesh = TerrainPatchMesher::Build([this, base](int x, int z) { return DrawnHeight(x, z) - base; },
                                          {px * cells, pz * cells, cells}, lod, sides, builtData->heightmapScale(),
                                          resolution);
    mesh->name = gameObject().name + " patch " + std::to_string(px) + "_" + std::to_string(pz) + " L" +
                 std::to_string(lod);
    p.meshes.emplace(key, mesh);
    return mesh;
}

void Terrain::InvalidatePatches(GridRect r) {
    if (patches.empty()) return;
    // One sample more on each side: normals read the samples next to an edited one.
    const int x0 = std::clamp((r.x - 1) / cells, 0, perSide - 1);
    const int z0 = std::clamp((r.y - 1) / cells, 0, perSide - 1);
    const int x1 = std::clamp((r.x + r.width) / cells, 0, perSide - 1);
    const int z1 = std::clamp((r.y + r.height) / cells, 0, perSide - 1);
    for (int pz = z0; pz <= z1; ++pz)
        for (int px = x0; px <= x1; ++px) {
            Patch& p = patches[PatchIndex(px, pz)];
            p.meshes.clear();
            // The mesh on show is rebuilt now, so the edit is visible this frame.
            p.renderer->mesh = MeshFor(px, pz, p.lod, p.sides);
        }
    UpdateClusters();
}

void Terrain::InvalidateEdges() {
    if (!Built()) return;
    const int last = resolution - 1;
    InvalidatePatches({0, 0, resolution, 1});
    InvalidatePatches({0, last, resolution, 1});
    InvalidatePatches({0, 0, 1, resolution});
    InvalidatePatches({last, 0, 1, resolution});
}

void Terrain::OnHeightsChanged(GridRect rect) {
    // After a new resolution the patches no longer fit the data; the pending rebuild reads it all.
    if (!Built() || layoutDirty) return;
    const int x0 = std::max(0, (rect.x - 1) / cells), z0 = std::max(0, (rect.y - 1) / cells);
    const int x1 = std::min(perSide - 1, (rect.x + rect.width) / cells);
    const int z1 = std::min(perSide - 1, (rect.y + rect.height) / cells);
    for (int pz = z0; pz <= z1; ++pz)
        for (int px = x0; px <= x1; ++px) MeasurePatch(px, pz);
    InvalidatePatches(rect);
    SyncCollider(&rect);
    treeDrawer.GroundChanged(*this);
    const bool touchesEdge = rect.x <= 1 || rect.y <= 1 || rect.x + rect.width >= resolution - 1 ||
                             rect.y + rect.height >= resolution - 1;
    if (touchesEdge) RefreshReaders();
}

void Terrain::RefreshReaders() {
    // Tiles that draw this tile's edge samples (or whose neighbours do) rebuild their edges.
    World* world = World::TryCurrent();
    TerrainSystem* system = world ? world->Find<TerrainSystem>() : nullptr;
    if (!system) return;
    for (Terrain* t : system->terrains()) {
        if (t == this) continue;
        bool reads = false;
        for (const Ref<Terrain>* link : {&t->left, &t->top, &t->right, &t->bottom}) {
            Terrain* n = link->get();
            if (n == this) reads = true;
            else if (n && (n->left == this || n->top == this || n->right == this || n->bottom == this))
                reads = true;
        }
        if (reads) t->InvalidateEdges();
    }
}

void Terrain::OnAlphamapsChanged(GridRect rect) {
    if (!Built() || layoutDirty) return;
    TerrainTextures::UpdateControl(*controlTexture, *builtData, rect);
    TerrainTextures::UpdateBaseMap(*baseMapTexture, *builtData, rect);
    if (colorTexture) TerrainTextures::UpdateColorMap(*colorTexture, *builtData, rect);
}

void Terrain::ChooseLevels(Vec3 eye, float pixelsPerRadian) {
    if (terrainData != builtData || layoutDirty) Build();
    if (!Built()) return;
    // A collider added after the terrain was built catches up here.
    if (auto* c = GetComponent<HeightFieldCollider>(); c && c->columnCount() != resolution) SyncCollider();
    const float tolerance = std::max(heightmapPixelError, 0.1f);
    for (int pz = 0; pz < perSide; ++pz)
        for (int px = 0; px < perSide; ++px) {
            Patch& p = patches[PatchIndex(px, pz)];
            const Bounds b = PatchWorldBounds(px, pz);
            const Vec3 nearest = glm::clamp(eye, b.min, b.max);
            p.distance = glm::length(nearest - eye);
            const float d = std::max(p.distance, 1e-3f);
            int lod = p.fullDetail ? 0 : levels - 1;
            // The coarsest level whose error, seen from the camera, stays within the tolerance.
            while (lod > 0 && p.errors[static_cast<std::size_t>(lod)] * pixelsPerRadian / d > tolerance) --lod;
            p.wantedLod = p.lod = lod;
            p.far = p.distance > basemapDistance;
        }
}

bool Terrain::LimitLevels() {
    bool changed = false;
    for (int pz = 0; pz < perSide; ++pz)
        for (int px = 0; px < perSide; ++px) {
            Patch& p = patches[PatchIndex(px, pz)];
            for (unsigned side : SIDES)
                if (const Patch* n = NeighbourPatch(px, pz, side); n && p.lod > n->lod + 1) {
                    p.lod = n->lod + 1;
                    changed = true;
                }
        }
    return changed;
}

void Terrain::ApplyLevels() {
    if (!Built()) return;
    for (int pz = 0; pz < perSide; ++pz)
        for (int px = 0; px < perSide; ++px) {
            Patch& p = patches[PatchIndex(px, pz)];
            unsigned sides = 0;
            for (unsigned side : SIDES)
                if (const Patch* n = NeighbourPatch(px, pz, side); n && n->lod > p.lod) sides |= side;
            p.sides = sides;
            MeshRenderer& r = *p.renderer;
            std::shared_ptr<Mesh> mesh = MeshFor(px, pz, p.lod, sides);
            if (r.mesh != mesh) r.mesh = std::move(mesh);
            const auto& material = p.far ? farMaterial : nearMaterial;
            if (r.material != material) r.material = material;
            r.castShadows = castShadows;
        }
    UpdateClusters();
}

void Terrain::UpdateClusters() {
    const Vec3 scale = builtData->heightmapScale();
    for (int cz = 0; cz < clusterSide; ++cz)
        for (int cx = 0; cx < clusterSide; ++cx) {
            Cluster& c = clusters[static_cast<std::size_t>(cz) * clusterSide + cx];
            bool allFar = drawHeightmap;
            for (int j = 0; j < clusterPatches && allFar; ++j)
                for (int i = 0; i < clusterPatches && allFar; ++i)
                    allFar = patches[PatchIndex(cx * clusterPatches + i, cz * clusterPatches + j)].far;
            if (allFar) {
                std::vector<const Mesh*> members;
                std::vector<MeshFactory::Part> parts;
                for (int j = 0; j < clusterPatches; ++j)
                    for (int i = 0; i < clusterPatches; ++i) {
                        const Mesh* m = patches[PatchIndex(cx * clusterPatches + i, cz * clusterPatches + j)].renderer->mesh.get();
                        members.push_back(m);
                        parts.push_back({m, glm::translate(Mat4(1.0f), Vec3(i * cells * scale.x, 0, j * cells * scale.z))});
                    }
                // Rebuilt only when a member changed level, edge shape or heights.
                if (members != c.members || !c.renderer->mesh) {
                    c.renderer->mesh = MeshFactory::Merge(parts);
                    c.renderer->mesh->name = gameObject().name + " cluster " + std::to_string(cx) + "_" + std::to_string(cz);
                    c.members = std::move(members);
                }
            }
            c.merged = allFar;
            c.renderer->castShadows = castShadows;
            if (c.renderer->enabled() != allFar) c.renderer->SetEnabled(allFar);
            for (int j = 0; j < clusterPatches; ++j)
                for (int i = 0; i < clusterPatches; ++i) {
                    MeshRenderer& r = *patches[PatchIndex(cx * clusterPatches + i, cz * clusterPatches + j)].renderer;
                    const bool on = drawHeightmap && !allFar;
                    if (r.enabled() != on) r.SetEnabled(on);
                }
        }
}

void Terrain::UpdateTrees(Vec3 eye) {
    if (!Built()) return;
    if (drawTreesAndFoliage) treeDrawer.Update(*this, eye);
    else treeDrawer.Hide();
}

}  // namespace engine
