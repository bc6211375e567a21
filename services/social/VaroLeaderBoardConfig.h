// The build's leaderboard table, made from the build constants. The social service walks it.
#pragma once

#include <vector>

#include "services/social/VaroLeaderBoardData.h"

namespace ringline {

class VaroLeaderBoardConfig {
  public:
    static const std::vector<VaroLeaderBoardData> LEADERBOARDS;
};

}  // namespace ringline
