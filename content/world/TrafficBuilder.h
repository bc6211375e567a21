// Roads and background traffic: a road loop among the fields inside the ring with cars on an NPCPath,
// and a road from its junction over the line on a road bridge to the farms outside, with a delivery
// truck that waits at both ends. Vehicles carry no colliders, so they never disturb the physics.
#pragma once

#include "content/world/Landscape.h"

namespace engine {
class GameObject;
}

namespace content {

struct TrafficBuilder {
    // Where the road bridge crosses the line, and the deck's height above the rail top.
    static constexpr float BRIDGE_AT = 712.0f;
    static constexpr float BRIDGE_CLEARANCE = 12.0f;

    static engine::GameObject* Build(engine::GameObject& parent, const Landscape& land);
};

}  // namespace content
