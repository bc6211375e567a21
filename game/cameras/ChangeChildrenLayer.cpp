/*
 * Resolves the layer name once and writes the resulting number to a transform and, recursively, to
 * everything below it.
 */
#include "game/cameras/ChangeChildrenLayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"

namespace ringline {

using namespace engine;

namespace {
void Apply(Transform& t, int layer) {
    t.gameObject().layer = layer;
    for (Transform* c : t.Children()) Apply(*c, layer);
}
}  // namespace

void ChangeChildrenLayer::Awake() { PerformChange(transform()); }

void ChangeChildrenLayer::PerformChange(Transform& t) {
    const int layer = LayerMask::NameToLayer(layerName);
    // A negative number means the name was not found; returning here keeps it from being written
    // to any object.
    if (layer < 0) {
        Log::Error("ChangeChildrenLayer on '" + name() + "': no layer named '" + layerName + "'");
        return;
    }
    Apply(t, layer);
}

}  // namespace ringline
