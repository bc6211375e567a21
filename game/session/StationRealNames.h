// The stations' display names by station index; the travel planner shows each "_" as a line break.
#pragma once

namespace ringline {

enum class StationRealNames : int {
    Boston = 0,
    Montreal = 1,
    Winnipeg = 2,
    Vancouver = 3,
    Detroit = 4,
    Chicago = 5,
    Denver = 6,
    Portland = 7,
    San_Francisco = 8,
    Las_Vegas = 9,
    Kansas_City = 10,
    New_York = 11,
    StationRealNames_SIZE = 12,
};

}  // namespace ringline
