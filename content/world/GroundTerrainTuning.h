// Sits on each ground terrain tile after its TerrainNeighbor and, when the tile starts, tightens the
// level of detail the neighbour link set: the rail corridor is a narrow dip in the heights, and a
// coarse patch that skips its samples would lift the ground over the track.
#pragma once

#include "engine/core/Behaviour.h"

namespace content {

class GroundTerrainTuning final : public engine::Behaviour {
    RINGLINE_COMPONENT(GroundTerrainTuning)
  public:
    float heightmapPixelError = 4.0f;
    float basemapDistance = 600.0f;

    void Start() override;
};

}  // namespace content
