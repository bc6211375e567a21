/*
 * Shows a terrain's trees as pooled mesh objects near the eye and as upright camera-facing quads
 * farther out, with both in the cross-fade band between. Build sorts the trees into square
 * clusters, each with one billboard mesh. Update then bakes the pictures and places the trees if
 * either is pending, collects the near trees, rebuilds the clusters for which the eye has moved
 * enough, and matches the pool to the near list. pool and poolTree run in parallel, with -1
 * marking a free slot. worldPositions and drawnAs are indexed by tree, in the order of the data's
 * instance list.
 */
#include "engine/terrain/TerrainTrees.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/terrain/Terrain.h"

namespace engine {

namespace {

// Bits of drawnAs, not exclusive states: a tree in the cross-fade band carries both.
constexpr std::uint8_t AS_MESH = 1;
constexpr std::uint8_t AS_BILLBOARD = 2;

// Distance from the eye to the nearest point of the box; 0 when the eye is inside it.
float BoxDistance(Vec3 eye, Vec3 lo, Vec3 hi) { return glm::length(glm::clamp(eye, lo, hi) - eye); }

// Distance to the farthest corner, choosing the farther face on each axis: with eye.x 0, lo.x 10
// and hi.x 30 it takes 30. No point of the box is farther away than this.
float FarCorner(Vec3 eye, Vec3 lo, Vec3 hi) {
    const Vec3 far{std::fabs(eye.x - lo.x) > std::fabs(eye.x - hi.x) ? lo.x : hi.x,
                   std::fabs(eye.y - lo.y) > std::fabs(eye.y - hi.y) ? lo.y : hi.y,
                   std::fabs(eye.z - lo.z) > std::fabs(eye.z - hi.z) ? lo.z : hi.z};
    return glm::length(far - eye);
}

}  // namespace

// Forgets the renderers without destroying their objects, so Build has to destroy them before
// calling this. With root null, Update does nothing until the next Build.
void TerrainTrees::Reset() {
    root = nullptr;
    cells.clear();
    pool.clear();
    poolTree.clear();
    worldPositions.clear();
    drawnAs.clear();
    tinted.clear();
    nearCount = billboards = 0;
}

void TerrainTrees::Build(const Terrain& terrain, GameObject& parent) {
    for (Cell& c : cells)
        if (c.renderer) Object::DestroyImmediate(&c.renderer->gameObject());
    for (MeshRenderer* r : pool) Object::DestroyImmediate(&r->gameObject());
    Reset();
    const TerrainData& data = *terrain.builtData;
    root = &parent;
    // Billboard meshes per cluster: few draw calls, and still small enough to rebuild as the camera moves.
    cellsPerSide = terrain.clusterSide;
    cells.assign(static_cast<std::size_t>(cellsPerSide) * cellsPerSide, Cell{});
    const auto& trees = data.treeInstances();
    // The pictures are drawn on the first update that shows the trees: a tile whose trees become objects
    // before it is ever drawn (or that has none) neither pays for them nor keeps them in memory.
    billboardAtlas = {};
    billboardMat = nullptr;
    atlasPending = !trees.empty();
    if (trees.empty()) return;
    for (int i = 0; i < static_cast<int>(trees.size()); ++i) {
        const Vec3 p = trees[static_cast<std::size_t>(i)].position;
        // A tree on the far edge needs the clamp: position 1 with 8 cells per side gives index 8,
        // which becomes 7.
        const int cx = std::clamp(static_cast<int>(p.x * cellsPerSide), 0, cellsPerSide - 1);
        const int cz = std::clamp(static_cast<int>(p.z * cellsPerSide), 0, cellsPerSide - 1);
        cells[static_cast<std::size_t>(cz) * cellsPerSide + cx].trees.push_back(i);
    }
    for (int cz = 0; cz < cellsPerSide; ++cz)
        for (int cx = 0; cx < cellsPerSide; ++cx) {
            Cell& c = cells[static_cast<std::size_t>(cz) * cellsPerSide + cx];
            if (c.trees.empty()) continue;
            GameObject* go = GameObject::Create("Tree billboards " + std::to_string(cx) + "_" + std::to_string(cz),
                                                &parent);
            go->layer = parent.layer;
            // Kept at the parent's origin, because RebuildBillboards writes vertices relative to
            // the terrain's position.
            go->transform().SetLocalPosition({0, 0, 0});
            c.mesh = std::make_shared<Mesh>(go->name);
            // billboardMat is still null here; BakeBillboards hands the real material to each
            // cluster.
            c.renderer = go->AddComponent<MeshRenderer>(c.mesh, billboardMat);
            // A camera-facing quad's shadow would swing with the camera.
            c.renderer->castShadows = false;
            c.renderer->receiveShadows = false;
            // Stays off until RebuildBillboards finds at least one tree to show.
            c.renderer->SetEnabled(false);
        }
    worldPositions.assign(trees.size(), Vec3(0));
    drawnAs.assign(trees.size(), 0);
    positionsDirty = true;
}

// Only sets a flag, so several height edits between two updates cost one PlaceTrees.
void TerrainTrees::GroundChanged(const Terrain& terrain) { positionsDirty = true; }

void TerrainTrees::BakeBillboards(const TerrainData& data) {
    billboardAtlas = TreeBillboardAtlas::Bake(data.treePrototypes());
    billboardMat = Material::Create({1, 1, 1, 1}, data.name + " tree billboards");
    billboardMat->texture = billboardAtlas.texture;
    billboardMat->alphaCutoff = 0.5f;
    billboardMat->shading = Material::Shading::Unlit;
    billboardMat->doubleSided = true;
    for (Cell& c : cells)
        if (c.renderer) c.renderer->material = billboardMat;
    atlasPending = false;
    // The cell boxes reach up to the tallest picture.
    positionsDirty = true;
}

// Puts each tree on the current ground, recomputes the cluster boxes and discards what was drawn,
// so the rest of Update starts afresh. Positions are relative to the tile; the terrain's own
// position is added where they are used.
void TerrainTrees::PlaceTrees(const Terrain& terrain) {
    const TerrainData& data = *terrain.builtData;
    const Vec3 size = data.size();
    const auto& trees = data.treeInstances();
    for (std::size_t i = 0; i < trees.size() && i < worldPositions.size(); ++i) {
        const Vec3 p = glm::clamp(trees[i].position, Vec3(0), Vec3(1));
        worldPositions[i] = {p.x * size.x, data.GetInterpolatedHeight(p.x, p.z), p.z * size.z};
    }
    // Cell boxes hold the trees' bases and their tallest top.
    float tallest = 0.0f;
    for (const auto& e : billboardAtlas.entries) tallest = std::max(tallest, e.height + std::max(e.bottom, 0.0f));
    for (Cell& c : cells) {
        if (c.trees.empty()) continue;
        Vec3 lo{1e30f}, hi{-1e30f};
        for (int t : c.trees) {
            lo = glm::min(lo, worldPositions[static_cast<std::size_t>(t)]);
            hi = glm::max(hi, worldPositions[static_cast<std::size_t>(t)] +
                                  Vec3(0, tallest * trees[static_cast<std::size_t>(t)].heightScale, 0));
        }
        c.min = lo;
        c.max = hi;
        // An eye this far away makes the distance moved exceed any threshold in Update, which
        // forces a rebuild.
        c.builtEye = Vec3(1e30f);
    }
    for (MeshRenderer* r : pool) r->SetEnabled(false);
    // Freeing every slot makes Update place the near trees again. A tree that kept its slot would
    // stay at its old height, since Update sets the position only when it assigns a slot.
    std::fill(poolTree.begin(), poolTree.end(), -1);
    std::fill(drawnAs.begin(), drawnAs.end(), 0);
    positionsDirty = false;
}

// Gives the prototype's own material for white trees and a cached tinted copy for others. The
// index must be valid; Update checks it before a tree joins the near list.
std::shared_ptr<Material> TerrainTrees::NearMaterial(int prototype, Vec4 color, const Terrain& terrain) {
    const auto& proto = terrain.builtData->treePrototypes()[static_cast<std::size_t>(prototype)];
    if (!proto.material || color == Vec4(1.0f)) return proto.material;
    // One material per prototype and colour, so trees of the same tint still draw instanced.
    auto byte = [](float v) { return static_cast<std::uint64_t>(std::lround(Math::Clamp01(v) * 255.0f)); };
    // The prototype sits above 32 bits of RGBA: prototype 2 with colour (1, 0.5, 0, 1) gives
    // 0x2FF8000FF. Tints that round to the same bytes share the material made for the first of
    // them.
    const std::uint64_t key = static_cast<std::uint64_t>(prototype) << 32 | byte(color.x) << 24 | byte(color.y) << 16 |
                              byte(color.z) << 8 | byte(color.w);
    auto& m = tinted[key];
    if (!m) {
        m = std::make_shared<Material>(*proto.material);
        m->color = proto.material->color * color;
    }
    return m;
}

// Rewrites a cluster's mesh with one quad for each of its trees between the billboard distance and
// the tree distance, turned towards the eye. It also sets the trees' billboard bits and enables
// the renderer only if some quad was written.
void TerrainTrees::RebuildBillboards(Cell& cell, const Terrain& terrain, Vec3 eye) {
    const TerrainData& data = *terrain.builtData;
    const auto& trees = data.treeInstances();
    const Vec3 origin = terrain.GetPosition();
    const float from = std::max(0.0f, terrain.treeBillboardDistance);
    const float fade = std::max(0.0f, terrain.treeCrossFadeLength);
    const float to = std::max(0.0f, terrain.treeDistance);
    Mesh& m = *cell.mesh;
    m.vertices.clear();
    m.uv.clear();
    m.colors.clear();
    m.normals.clear();
    m.indices.clear();
    int count = 0;
    for (int t : cell.trees) {
        const TreeInstance& tree = trees[static_cast<std::size_t>(t)];
        const Vec3 base = origin + worldPositions[static_cast<std::size_t>(t)];
        const float d = glm::length(base - eye);
        // Cleared before the tests below, so a tree that is skipped does not keep the bit from an
        // earlier rebuild.
        drawnAs[static_cast<std::size_t>(t)] &= static_cast<std::uint8_t>(~AS_BILLBOARD);
        if (d < from || d > to) continue;
        if (tree.prototypeIndex < 0 || tree.prototypeIndex >= static_cast<int>(billboardAtlas.entries.size())) continue;
        const auto& e = billboardAtlas.entries[static_cast<std::size_t>(tree.prototypeIndex)];
        if (!e.valid) continue;
        // The height difference is left out so the quad turns about the vertical axis only and
        // stays upright.
        Vec3 toEye{eye.x - base.x, 0, eye.z - base.z};
        const float len = glm::length(toEye);
        // With the eye straight above or below the tree there is no horizontal direction to
        // normalise, so a fixed one avoids dividing by zero.
        toEye = len > 1e-4f ? toEye / len : Vec3(0, 0, -1);
        const Vec3 side = Vec3(toEye.z, 0, -toEye.x) * (0.5f * e.width * tree.widthScale);
        const Vec3 foot = base - origin + Vec3(0, e.bottom * tree.heightScale, 0);
        const Vec3 up{0, e.height * tree.heightScale, 0};
        // How far the tree is into the fade band: with from 50, fade 10 and d 54 it is 0.4.
        // Without a band the billboard is at full strength at once.
        const float amount = fade > 0.0f ? (d - from) / fade : 1.0f;
        // Alpha carries the fade, so the alpha of the tree's tint is not used on billboards.
        const Vec4 color{Vec3(tree.color), TreeBillboardAtlas::FadeAlpha(amount)};
        const auto first = static_cast<std::uint32_t>(m.vertices.size());
        m.vertices.insert(m.vertices.end(), {foot - side, foot + side, foot + side + up, foot - side + up});
        // The foot takes uvMax.y and the top uvMin.y, because v runs down the picture.
        m.uv.insert(m.uv.end(), {{e.uvMin.x, e.uvMax.y}, {e.uvMax.x, e.uvMax.y}, {e.uvMax.x, e.uvMin.y},
                                 {e.uvMin.x, e.uvMin.y}});
        m.colors.insert(m.colors.end(), 4, color);
        m.normals.insert(m.normals.end(), 4, toEye);
        m.indices.insert(m.indices.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
        drawnAs[static_cast<std::size_t>(t)] |= AS_BILLBOARD;
        ++count;
    }
    m.MarkChanged();
    // Update measures the eye's movement from here to decide on the next rebuild.
    cell.builtEye = eye;
    cell.drawn = count > 0;
    cell.renderer->SetEnabled(cell.drawn);
}

// Runs in a fixed order: baking marks the positions dirty, and PlaceTrees needs the baked picture
// heights for the cluster boxes. The near list must be complete before the pool is matched to it.
void TerrainTrees::Update(const Terrain& terrain, Vec3 eye) {
    if (!root || !terrain.builtData) return;
    if (atlasPending) BakeBillboards(*terrain.builtData);
    if (positionsDirty) PlaceTrees(terrain);
    const TerrainData& data = *terrain.builtData;
    const auto& trees = data.treeInstances();
    const int kinds = static_cast<int>(data.treePrototypes().size());
    const Vec3 origin = terrain.GetPosition();
    const float from = std::max(0.0f, terrain.treeBillboardDistance);
    // Meshes last to the end of the fade band while billboards start at its beginning: a billboard
    // distance of 50 and a fade length of 5 draw both from 50 to 55.
    const float meshUntil = from + std::max(0.0f, terrain.treeCrossFadeLength);
    const float to = std::max(0.0f, terrain.treeDistance);

    std::vector<int> near;
    billboards = 0;
    for (Cell& c : cells) {
        if (c.trees.empty()) continue;
        const float dMin = BoxDistance(eye, origin + c.min, origin + c.max);
        const float dMax = FarCorner(eye, origin + c.min, origin + c.max);
        // Skips the tree-by-tree distances for a cluster that lies wholly beyond mesh range.
        if (dMin < std::min(meshUntil, to))
            for (int t : c.trees) {
                const float d = glm::length(origin + worldPositions[static_cast<std::size_t>(t)] - eye);
                const int kind = trees[static_cast<std::size_t>(t)].prototypeIndex;
                if (d < meshUntil && d <= to && kind >= 0 && kind < kinds) near.push_back(t);
            }
        // A cluster whose farthest corner is nearer than the billboard distance holds only mesh
        // trees, and one that starts beyond the tree distance shows nothing.
        const bool wantsBillboards = dMax >= from && dMin <= to;
        if (!wantsBillboards) {
            if (c.drawn) {
                c.renderer->SetEnabled(false);
                c.drawn = false;
                for (int t : c.trees) drawnAs[static_cast<std::size_t>(t)] &= static_cast<std::uint8_t>(~AS_BILLBOARD);
            }
            // Forces a rebuild when the cluster comes back into range, even if the eye returns to
            // the spot of the last build.
            c.builtEye = Vec3(1e30f);
            continue;
        }
        // Near the fade band every step shows; far away the quads turn and thin out too little to see.
        const float moved = glm::length(eye - c.builtEye);
        // With the cluster well past the fade band, a dMin of 100 allows 5 units of eye movement
        // before a rebuild and a dMin of 30 allows 2. Close to the band the limit is 0.5.
        const float threshold = dMin < meshUntil + 10.0f ? 0.5f : std::max(2.0f, 0.05f * dMin);
        if (moved > threshold) RebuildBillboards(c, terrain, eye);
        // Two triangles make one quad. Clusters that were not rebuilt this time count with the
        // quads they still hold.
        billboards += static_cast<int>(c.mesh->triangleCount() / 2);
    }

    // Trees that stay near keep their pooled object; new ones take a free one.
    std::vector<std::uint8_t> isNear(trees.size(), 0);
    for (int t : near) isNear[static_cast<std::size_t>(t)] = 1;
    std::vector<std::uint8_t> placed(trees.size(), 0);
    for (std::size_t i = 0; i < pool.size(); ++i) {
        const int t = poolTree[i];
        if (t >= 0 && static_cast<std::size_t>(t) < trees.size() && isNear[static_cast<std::size_t>(t)]) {
            placed[static_cast<std::size_t>(t)] = 1;
        } else if (t >= 0 || pool[i]->enabled()) {
            // The slot's tree is no longer near, so the object is switched off and kept for reuse.
            pool[i]->SetEnabled(false);
            if (t >= 0 && static_cast<std::size_t>(t) < drawnAs.size())
                drawnAs[static_cast<std::size_t>(t)] &= static_cast<std::uint8_t>(~AS_MESH);
            poolTree[i] = -1;
        }
    }
    // Never has to go back: slots are only filled in this loop, so those already passed stay
    // taken.
    std::size_t free = 0;
    for (int t : near) {
        if (placed[static_cast<std::size_t>(t)]) continue;
        while (free < pool.size() && poolTree[free] >= 0) ++free;
        // The pool grows to the largest number of near trees needed so far and does not shrink
        // before the next Build.
        if (free == pool.size()) {
            GameObject* go = GameObject::Create("Tree", root);
            go->layer = root->layer;
            pool.push_back(go->AddComponent<MeshRenderer>());
            poolTree.push_back(-1);
        }
        const TreeInstance& tree = trees[static_cast<std::size_t>(t)];
        const auto& proto = data.treePrototypes()[static_cast<std::size_t>(tree.prototypeIndex)];
        MeshRenderer* r = pool[free];
        r->mesh = proto.mesh;
        r->material = NearMaterial(tree.prototypeIndex, tree.color, terrain);
        Transform& tr = r->transform();
        tr.SetPosition(origin + worldPositions[static_cast<std::size_t>(t)]);
        tr.SetRotation(Math::Euler(0, tree.rotation, 0));
        tr.SetLocalScale({tree.widthScale, tree.heightScale, tree.widthScale});
        r->SetEnabled(proto.mesh != nullptr && proto.material != nullptr);
        // Takes the slot, so the search moves past it for the next tree and later updates leave
        // the object where it is.
        poolTree[free] = t;
        drawnAs[static_cast<std::size_t>(t)] |= AS_MESH;
    }
    // Copied to the whole pool on each update, so a change of the terrain's setting also reaches
    // trees that keep their slot.
    for (MeshRenderer* r : pool) r->castShadows = terrain.castShadows;
    nearCount = static_cast<int>(near.size());
}

// Switches everything off but keeps the objects and meshes, so a later Update can show the trees
// again without a Build.
void TerrainTrees::Hide() {
    for (Cell& c : cells)
        if (c.renderer && c.drawn) {
            c.renderer->SetEnabled(false);
            c.drawn = false;
            // Only RebuildBillboards turns a cluster's renderer on, so the next Update must be
            // made to call it even if the eye has not moved.
            c.builtEye = Vec3(1e30f);
        }
    for (std::size_t i = 0; i < pool.size(); ++i) {
        pool[i]->SetEnabled(false);
        poolTree[i] = -1;
    }
    std::fill(drawnAs.begin(), drawnAs.end(), 0);
    nearCount = billboards = 0;
}

// Gives false for an index outside the list, including any index before the first Build.
bool TerrainTrees::DrawnAsMesh(int tree) const {
    return tree >= 0 && static_cast<std::size_t>(tree) < drawnAs.size() && (drawnAs[static_cast<std::size_t>(tree)] & AS_MESH);
}

// Reflects the cluster's last rebuild, so it can lag behind the eye by the movement that Update
// tolerates.
bool TerrainTrees::DrawnAsBillboard(int tree) const {
    return tree >= 0 && static_cast<std::size_t>(tree) < drawnAs.size() &&
           (drawnAs[static_cast<std::size_t>(tree)] & AS_BILLBOARD);
}

}  // namespace engine
