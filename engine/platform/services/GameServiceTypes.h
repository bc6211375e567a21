// Records the platform game service hands out: user profiles with an optional picture, and
// leaderboard score entries.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct ProfileImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

struct GameServiceUser {
    std::string id;
    std::string userName;
    bool authenticated = false;
    bool underage = false;
    std::shared_ptr<const ProfileImage> image;
};

struct GameServiceScore {
    std::string leaderboardID;
    std::string userID;
    std::int64_t value = 0;
    std::string formattedValue;
    std::chrono::system_clock::time_point date;
    int rank = 0;
};

}  // namespace engine
