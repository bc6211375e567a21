// One entry of the social service's score table: who, which leaderboard, score, rank and date.
// The social service makes them; the leaderboard button reads them.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <limits>
#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "services/social/VaroLeaderBoardID.h"

namespace ringline {

class VaroSocialScore {
  public:
    // The rank of an entry whose rank nobody knows.
    static constexpr std::int32_t NO_RANK = std::numeric_limits<std::int32_t>::max();

    std::string userID;
    std::string safeUserID;
    std::shared_ptr<engine::Texture> userImage;
    std::string userName;
    VaroLeaderBoardID leaderBoardID = VaroLeaderBoardID::DEFAULT_HIGH_SCORE;
    std::string score_formatted = "0";
    std::int64_t score_number = 0;
    std::int32_t rank = NO_RANK;
    std::string date;
    bool mySelf = false;

    // "yyyy-MM-ddTHH:mm:ssZ". The Z is written whatever zone the fields are in.
    static std::string DateStamp(const std::tm& fields);
    // The clock's time in local fields (the placeholder's stamp) or in UTC (platform records).
    static std::string DateStamp(std::chrono::system_clock::time_point when, bool localClock);
    // A user id that is safe as a file or key name: every ":" becomes "_".
    static std::string SafeID(std::string id);
};

}  // namespace ringline
