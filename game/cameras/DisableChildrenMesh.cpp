/*
 * Recurses from its own transform on waking and disables just the renderer component, so the
 * objects themselves stay active; one without a renderer still has its children visited.
 */
#include "game/cameras/DisableChildrenMesh.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace ringline {

using namespace engine;

void DisableChildrenMesh::Awake() { PerformDisable(transform()); }

void DisableChildrenMesh::PerformDisable(Transform& t) {
    if (auto* r = t.gameObject().GetComponent<MeshRenderer>()) r->SetEnabled(false);
    for (Transform* c : t.Children()) PerformDisable(*c);
}

}  // namespace ringline
