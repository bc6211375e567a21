#include "services/social/VaroLeaderBoardConfig.h"

#include <string>

#include "services/buildconfig/VaroBuildConfig.h"

namespace ringline {

const std::vector<VaroLeaderBoardData> VaroLeaderBoardConfig::LEADERBOARDS = {
    {VaroLeaderBoardID::DEFAULT_HIGH_SCORE, std::string(VaroBuildConfig::FULL_BUNDLE_ID),
     std::string(VaroBuildConfig::FULL_BUNDLE_ID), std::string(VaroBuildConfig::FULL_BUNDLE_ID),
     std::string(VaroBuildConfig::GPLAY_LEADERBOARD), 5},
};

}  // namespace ringline
