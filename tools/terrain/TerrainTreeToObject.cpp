/*
 * Makes scene objects from the trees painted on the listed terrains, in two passes. Convert first
 * checks the templates, then casts a ray down at each tree and records a template index and a
 * position; the second pass instantiates those records. TemplateIndexFor picks the index from the
 * name of the ground the ray met, which ties the order of listOfTreeTemplates to the ground kinds.
 */
#include "tools/terrain/TerrainTreeToObject.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogEscape.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

namespace ringline {

// The tests run in order, so a name holding two kinds counts as the first one tested. A name with
// "Forest" gives 2 or 3 with equal chance.
int TerrainTreeToObject::TemplateIndexFor(const std::string& groundName) {
    int first = -1;
    if (groundName.find("Desert") != std::string::npos)
        first = 0;
    else if (groundName.find("Forest") != std::string::npos)
        first = 2;
    else if (groundName.find("Mountain") != std::string::npos)
        first = 4;
    if (first < 0) return 0;
    return first + std::uniform_int_distribution<int>(0, 1)(random);
}

bool TerrainTreeToObject::IsGroundKind(const std::string& groundName) {
    for (const char* kind : {"Desert", "Forest", "Mountain"})
        if (groundName.find(kind) != std::string::npos) return true;
    return false;
}

void TerrainTreeToObject::Start() {
    if (convertOnStart) Convert();
}

void TerrainTreeToObject::Convert() {
    if (listOfTreeTemplates.size() < TEMPLATE_COUNT) {
        engine::Log::Error("TerrainTreeToObject: " + std::to_string(listOfTreeTemplates.size()) +
                           " tree templates given; desert, forest and mountain need " +
                           std::to_string(TEMPLATE_COUNT));
        return;
    }
    // Checked before anything is made, so a gap in the list leaves the scene unchanged. Entries
    // past the sixth are not used.
    for (int i = 0; i < TEMPLATE_COUNT; ++i)
        if (!listOfTreeTemplates[i] || !listOfTreeTemplates[i]->build) {
            engine::Log::Error("TerrainTreeToObject: tree template " + std::to_string(i) + " is missing");
            return;
        }
    // The ground objects may have been placed in this same build.
    engine::Physics::SyncTransforms();
    // Every tree is placed before any is made, so no ray lands on a tree this pass has made.
    struct Placement {
        int index;
        engine::Vec3 at;
    };
    std::vector<Placement> placements;
    for (const engine::Ref<engine::Terrain>& terrain : listOfTerrains) {
        if (!terrain || !terrain->terrainData) {
            engine::Log::Error("TerrainTreeToObject: a listed terrain is missing or has no data");
            // Unlike a missing template, a bad terrain does not stop the conversion of the others.
            continue;
        }
        const engine::Vec3 size = terrain->terrainData->size();
        const engine::Vec3 origin = terrain->GetPosition();
        for (const engine::TreeInstance& tree : terrain->terrainData->treeInstances()) {
            // Tree positions are fractions of the terrain's size: 0.25 along 1000 units from an
            // origin at 100 gives 350.
            const engine::Vec3 position = size * tree.position + origin;
            const engine::Vec3 above = position + engine::Vec3(0, RAY_HEIGHT, 0);
            engine::RaycastHit hit;
            if (engine::Physics::Raycast(above, {0, -1, 0}, hit)) {
                const engine::GameObject* ground = hit.gameObject();
                // The height comes from the ground the ray met, not from the tree: ground at 20
                // with offsetY 2 gives 22.
                placements.push_back({TemplateIndexFor(ground ? ground->name : std::string()),
                                      {position.x, hit.point.y + static_cast<float>(offsetY), position.z}});
            } else {
                placements.push_back({0, above});
            }
        }
    }
    for (const Placement& p : placements) {
        engine::GameObject* created =
            engine::Object::Instantiate(*listOfTreeTemplates[p.index], p.at, engine::Math::Identity());
        if (!created) {
            engine::Log::Error("TerrainTreeToObject: tree template " + std::to_string(p.index) +
                               " built nothing");
            continue;
        }
        if (treesParent) created->transform().SetParent(treesParent.get(), true);
    }
}

}  // namespace ringline
