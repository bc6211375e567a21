#include "game/session/MissionConfig.h"

namespace ringline {

bool MissionConfig::Precedes(const MissionConfig& a, const MissionConfig& b) {
    if (a.StationList.size() != b.StationList.size()) return a.StationList.size() < b.StationList.size();
    return a.TotalDistance < b.TotalDistance;
}

}  // namespace ringline
