// The names under which each station's objects exist in the world, by station index. After index 4 they
// do not run in numeric order.
#pragma once

namespace ringline {

enum class StationSceneNames : int {
    Station01 = 0,
    Station02 = 1,
    Station03 = 2,
    Station04 = 3,
    Station05 = 4,
    Station12 = 5,
    Station11 = 6,
    Station10 = 7,
    Station09 = 8,
    Station08 = 9,
    Station07 = 10,
    Station06 = 11,
    StationSceneNames_SIZE = 12,
};

}  // namespace ringline
