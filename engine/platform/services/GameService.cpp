#include "engine/platform/services/GameService.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

GameService& GameService::Current() {
    return World::Current().Get<GameService>();
}

void GameService::Authenticate(std::function<void(bool, const std::string&)> callback) {
    queue.Post(settings.responseDelay, [this, callback = std::move(callback)] {
        if (!settings.deviceAccount) {
            if (callback) callback(false, settings.signInError);
            return;
        }
        user = *settings.deviceAccount;
        user.authenticated = true;
        if (callback) callback(true, "");
    });
}

void GameService::SignOut() {
    user = GameServiceUser{};
    leaderboardVisible = false;
}

void GameService::LoadUsers(std::vector<std::string> userIds,
                            std::function<void(std::vector<GameServiceUser>)> callback) {
    queue.Post(settings.responseDelay, [this, ids = std::move(userIds), callback = std::move(callback)] {
        std::vector<GameServiceUser> found;
        if (user.authenticated)
            for (const auto& id : ids)
                for (const auto& p : settings.profiles)
                    if (p.id == id) {
                        found.push_back(p);
                        break;
                    }
        if (callback) callback(std::move(found));
    });
}

void GameService::LoadScores(std::string leaderboardID,
                             std::function<void(std::vector<GameServiceScore>)> callback) {
    queue.Post(settings.responseDelay, [this, id = std::move(leaderboardID), callback = std::move(callback)] {
        std::vector<GameServiceScore> scores;
        if (user.authenticated) {
            auto it = settings.leaderboards.find(id);
            if (it != settings.leaderboards.end()) scores = it->second;
        }
        std::stable_sort(scores.begin(), scores.end(),
                         [](const auto& a, const auto& b) { return a.rank < b.rank; });
        if (callback) callback(std::move(scores));
    });
}

void GameService::ReportScore(std::int64_t score, std::string leaderboardID,
                              std::function<void(bool)> callback) {
    queue.Post(settings.responseDelay, [this, score, id = std::move(leaderboardID),
                                        callback = std::move(callback)] {
        if (!user.authenticated) {
            if (callback) callback(false);
            return;
        }
        auto& board = settings.leaderboards[id];
        auto mine =
            std::find_if(board.begin(), board.end(), [&](const auto& s) { return s.userID == user.id; });
        // A board keeps each player's best score.
        if (mine == board.end()) {
            board.push_back({id, user.id, score, std::to_string(score), std::chrono::system_clock::now(), 0});
        } else if (score > mine->value) {
            mine->value = score;
            mine->formattedValue = std::to_string(score);
            mine->date = std::chrono::system_clock::now();
        }
        std::stable_sort(board.begin(), board.end(),
                         [](const auto& a, const auto& b) { return a.value > b.value; });
        for (std::size_t i = 0; i < board.size(); ++i) board[i].rank = static_cast<int>(i) + 1;
        if (callback) callback(true);
    });
}

bool GameService::ShowLeaderboardUI() {
    leaderboardVisible = user.authenticated;
    return leaderboardVisible;
}

}  // namespace engine
