#include "game/session/Stations.h"

#include <array>

namespace ringline {
namespace {

struct Station {
    std::string_view sceneName;
    std::string_view realName;
    int distance;
};

constexpr std::array<Station, Stations::COUNT> LINE = {{
    {"Station01", "Boston", 22},
    {"Station02", "Montreal", 13},
    {"Station03", "Winnipeg", 14},
    {"Station04", "Vancouver", 38},
    {"Station05", "Detroit", 27},
    {"Station12", "Chicago", 33},
    {"Station11", "Denver", 14},
    {"Station10", "Portland", 25},
    {"Station09", "San_Francisco", 19},
    {"Station08", "Las_Vegas", 12},
    {"Station07", "Kansas_City", 23},
    {"Station06", "New_York", 21},
}};

}  // namespace

std::string_view Stations::SceneName(int station) {
    return IsValid(station) ? LINE[station].sceneName : std::string_view{};
}

std::string_view Stations::RealName(int station) {
    return IsValid(station) ? LINE[station].realName : std::string_view{};
}

int Stations::DistanceValue(int station) {
    return IsValid(station) ? LINE[station].distance : 0;
}

}  // namespace ringline
