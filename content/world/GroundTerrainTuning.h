// Sits on each ground terrain tile after its TerrainNeighbor and, when the tile starts, tightens the
// level of detail the neighbour link set, so hills and the mountains' silhouettes keep their shape at a
// distance (the line and the shores keep full detail through the tile's full-detail areas). On phones
// and tablets it also brings the base map close.
#pragma once

#include "engine/core/Behaviour.h"

namespace content {

class GroundTerrainTuning final : public engine::Behaviour {
    RINGLINE_COMPONENT(GroundTerrainTuning)
  public:
    float heightmapPixelError = 4.0f;
    float basemapDistance = 250.0f;
    // On phones and tablets: the layer blend reads six textures a pixel, which a handheld's fill rate
    // cannot pay for over the whole near ground; the base map (one texture, the same colours) can.
    float handheldBasemapDistance = 0.0f;

    // The base-map distance for this platform.
    float BasemapDistanceHere() const;
    void Start() override;
};

}  // namespace content
