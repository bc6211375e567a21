/*
 * Plants the trees on start, then, if a budget is set, adds their renderers to it and applies it
 * at once.
 */
#include "content/world/GroundTreePlanter.h"

#include "content/world/LightAndTreeBudget.h"
#include "engine/render/MeshRenderer.h"

namespace content {

void GroundTreePlanter::Start() {
    planted = Ground::PlantTrees(trees);
    if (LightAndTreeBudget* b = budget.get()) {
        for (engine::MeshRenderer* tree : planted) b->trees.emplace_back(tree);
        b->Refresh();
    }
}

}  // namespace content
