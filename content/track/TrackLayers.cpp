#include "content/track/TrackLayers.h"

#include "engine/core/LayerMask.h"
#include "engine/physics/Physics.h"

namespace content {

void TrackLayers::Configure() {
    engine::LayerMask::SetLayerName(RAIL, RAIL_NAME);
    engine::LayerMask::SetLayerName(VEHICLE_BODY, VEHICLE_BODY_NAME);
    engine::LayerMask::SetLayerName(RUNNING_GEAR, RUNNING_GEAR_NAME);
    engine::Physics::IgnoreLayerCollision(RAIL, VEHICLE_BODY);
    // The wheel contacts carry a guided vehicle; stabilizer spheres grazing the running surface's
    // triangles at speed pick up edge contacts that kick the vehicle off its rails.
    engine::Physics::IgnoreLayerCollision(RAIL, RUNNING_GEAR);
}

}  // namespace content
