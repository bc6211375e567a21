// One mission: the stations in driving order, which of them are stops, and the direction. Read from the
// mission files by TrainConfig, made by the mission generator, shown by the menu and set up by the spawner.
#pragma once

#include <cstdint>
#include <vector>

namespace ringline {

struct MissionConfig {
    std::vector<std::int32_t> StationList;
    std::vector<bool> StationEnabled;
    bool IsInverted = false;
    // Set only by the generator; the reader leaves it 0.
    std::int32_t TotalDistance = 0;
    // Set only by the reader; the generator leaves it 0.
    std::int32_t StationCount = 0;
    // 1-based position in its locomotive's set.
    std::int32_t MissionNumber = 0;

    bool operator==(const MissionConfig&) const = default;

    // -1 when this mission sorts first (fewer stations, then the shorter total distance), else +1; never 0.
    int CompareTo(const MissionConfig& other) const { return Precedes(*this, other) ? -1 : 1; }
    // The same order as a strict weak ordering, for sorting: missions equal on both keys are equivalent.
    static bool Precedes(const MissionConfig& a, const MissionConfig& b);
};

}  // namespace ringline
