// The twelve stations of the ring line by index: scene name, display name and the distance value a
// mission adds for passing the station. Mission files, the generator and the mission setup use it.
#pragma once

#include <string_view>

#include "game/session/StationRealNames.h"
#include "game/session/StationSceneNames.h"

namespace ringline {

class Stations {
  public:
    static constexpr int COUNT = static_cast<int>(StationSceneNames::StationSceneNames_SIZE);

    static bool IsValid(int station) { return station >= 0 && station < COUNT; }
    // Empty, or 0, for an index outside 0..11.
    static std::string_view SceneName(int station);
    static std::string_view RealName(int station);
    static int DistanceValue(int station);
    // The station after `station` around the ring: 11 is followed by 0.
    static int Next(int station) { return (station + 1) % COUNT; }
};

}  // namespace ringline
