// Stand-in for the platform game service (sign-in, user profiles, leaderboards). As on a device
// with no account signed in, sign-in fails, profile and score requests answer empty and score
// reports are refused. Answers come on the main thread from BeginFrame after a real-time delay.
// Tests may configure an account and profiles. The social service calls it.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/platform/services/DelayedCallbacks.h"
#include "engine/platform/services/GameServiceTypes.h"

namespace engine {

struct GameServiceConfig {
    std::optional<GameServiceUser> deviceAccount;  // none: nobody can sign in
    std::vector<GameServiceUser> profiles;         // what LoadUsers finds once signed in
    std::map<std::string, std::vector<GameServiceScore>> leaderboards;
    double responseDelay = 0.5;
    std::string signInError = "No game service account is signed in on this device";
};

class GameService : public Subsystem {
  public:
    static GameService& Current();
    GameServiceConfig& config() { return settings; }

    const GameServiceUser& localUser() const { return user; }
    void Authenticate(std::function<void(bool success, const std::string& error)> callback);
    void SignOut();

    // Profiles of the given ids that the service knows, in request order; empty unless signed in.
    void LoadUsers(std::vector<std::string> userIds,
                   std::function<void(std::vector<GameServiceUser>)> callback);
    // Scores by rank; empty unless signed in.
    void LoadScores(std::string leaderboardID, std::function<void(std::vector<GameServiceScore>)> callback);
    // false unless signed in.
    void ReportScore(std::int64_t score, std::string leaderboardID, std::function<void(bool)> callback);

    // Opens the leaderboard screen when signed in; false (nothing shown) otherwise.
    bool ShowLeaderboardUI();
    bool leaderboardUIVisible() const { return leaderboardVisible; }
    void CloseLeaderboardUI() { leaderboardVisible = false; }

    void BeginFrame() override { queue.RunDue(); }

  private:
    GameServiceConfig settings;
    GameServiceUser user;
    DelayedCallbacks queue;
    bool leaderboardVisible = false;
};

}  // namespace engine
