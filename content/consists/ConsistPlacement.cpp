/*
 * Spaces the vehicles by their local z and turns each along the chord between two track points,
 * one ahead and one behind.
 */
#include "content/consists/ConsistPlacement.h"

#include "engine/core/GameObject.h"
#include "engine/physics/RailGuide.h"

namespace content {

using namespace engine;

void ConsistPlacement::PlaceOnTrack(GameObject& convoy, const TrackSpline& track, float distance) {
    Transform& root = convoy.transform();
    if (root.childCount() == 0) return;
    // The template lays the vehicles out along -Z; keep their spacing, measured along the track.
    const float leadZ = root.GetChild(0)->localPosition().z;
    for (Transform* v : root.Children()) {
        const float s = distance - (leadZ - v->localPosition().z);
        // Half the chord: the first bogie point's z when known, so the bogies sit close to the
        // line on curves, else 5 m. A negative value would turn the vehicle backwards.
        float half = 5.0f;
        if (auto* guide = v->gameObject().GetComponent<RailGuide>(); guide && !guide->bogiePoints.empty())
            half = guide->bogiePoints.front().z;
        const Vec3 front = track.PointAt(s + half);
        const Vec3 rear = track.PointAt(s - half);
        v->SetPositionAndRotation(0.5f * (front + rear), Math::LookRotation(front - rear, Math::Up()));
    }
}

}  // namespace content
