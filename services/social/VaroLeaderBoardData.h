// One row of the leaderboard table: the platform ids of a leaderboard per store. The social service
// reads it to name a leaderboard to the platform's game service.
#pragma once

#include <cstdint>
#include <string>

#include "services/social/VaroLeaderBoardID.h"

namespace ringline {

struct VaroLeaderBoardData {
    VaroLeaderBoardID leaderBoardID = VaroLeaderBoardID::DEFAULT_HIGH_SCORE;
    std::string iOSFreeLeaderBoard;
    std::string iOSPaidLeaderBoard;
    std::string macOSLeaderBoard;
    std::string gPlayLeaderBoard;
    // How many scores a load fetches; kept with the row for a score loader.
    std::int32_t maxLoadedScores = 0;
};

}  // namespace ringline
