// Flies the main camera to a list of places along the line (stations, tunnels, the bridge, over the
// land, by night), lets each settle for a few frames and writes a PNG of each, then the two map
// pictures, and quits.
#pragma once

#include <string>
#include <vector>

#include "content/world/RailwayWorld.h"
#include "engine/core/Behaviour.h"

namespace content {

class WorldTour final : public engine::Behaviour {
    RINGLINE_COMPONENT(WorldTour)
  public:
    struct Shot {
        std::string name;
        engine::Vec3 position;
        engine::Vec3 target;
        bool night = false;
    };

    std::string folder;
    std::vector<Shot> shots;
    RailwayWorld::Handles world;
    int settleFrames = 3;

    // The places: a view of every kind the line offers.
    static std::vector<Shot> Places(const TrackSpline& line);
    void Update() override;

  private:
    void WriteMaps() const;
    int index = -1;
    int frame = 0;
};

}  // namespace content
