// Sits on each ground terrain tile after its TerrainNeighbor and, when the tile starts, tightens the
// level of detail the neighbour link set, so hills and the mountains' silhouettes keep their shape at a
// distance (the line and the shores keep full detail through the tile's full-detail areas).
#pragma once

#include "engine/core/Behaviour.h"

namespace content {

class GroundTerrainTuning final : public engine::Behaviour {
    RINGLINE_COMPONENT(GroundTerrainTuning)
  public:
    float heightmapPixelError = 4.0f;
    float basemapDistance = 250.0f;

    void Start() override;
};

}  // namespace content
