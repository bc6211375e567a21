// The game's leaderboards; the social service keys its score table by them.
#pragma once

#include <array>
#include <cstdint>

namespace ringline {

enum class VaroLeaderBoardID : std::int32_t { DEFAULT_HIGH_SCORE = 0 };

// Every value in ascending order, for walking all leaderboards.
inline constexpr std::array<VaroLeaderBoardID, 1> ALL_LEADERBOARD_IDS = {
    VaroLeaderBoardID::DEFAULT_HIGH_SCORE};

}  // namespace ringline
