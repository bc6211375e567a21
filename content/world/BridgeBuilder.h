// The bridge over the river valley: a deck under the track for the bridge's stretch of the line (the
// formation leaves off there), parapets, and piers down to the valley floor.
#pragma once

#include "content/track/Track.h"
#include "content/world/Landscape.h"

namespace engine {
class GameObject;
}

namespace content {

struct BridgeBuilder {
    static constexpr float DECK_HALF_WIDTH = 3.4f;
    static constexpr float DECK_DEPTH = 1.6f;

    static engine::GameObject* Build(engine::GameObject& parent, const Landscape& land, SplineRange span);
};

}  // namespace content
