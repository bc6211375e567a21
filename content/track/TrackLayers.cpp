#include "content/track/TrackLayers.h"

#include "engine/core/LayerMask.h"
#include "engine/physics/Physics.h"

namespace content {

void TrackLayers::Configure() {
    engine::LayerMask::SetLayerName(RAIL, RAIL_NAME);
    engine::LayerMask::SetLayerName(VEHICLE_BODY, VEHICLE_BODY_NAME);
    engine::LayerMask::SetLayerName(RUNNING_GEAR, RUNNING_GEAR_NAME);
    engine::Physics::IgnoreLayerCollision(RAIL, VEHICLE_BODY);
}

}  // namespace content
