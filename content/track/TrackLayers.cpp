#include "content/track/TrackLayers.h"

#include "engine/physics/Physics.h"

namespace content {

void TrackLayers::Configure() {
    engine::Physics::IgnoreLayerCollision(RAIL, VEHICLE_BODY);
}

}  // namespace content
