// The social and leaderboard service on the service root: the local player's identity, a score table
// per leaderboard, and the likely-spender flag the advert pacing reads. The root calls AwakeCustom;
// the platform's game service stand-in answers sign-in state and user profiles.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/platform/services/GameServiceTypes.h"
#include "engine/render/Texture.h"
#include "services/buildconfig/VaroBuildConfig.h"
#include "services/social/VaroLeaderBoardID.h"
#include "services/social/VaroSocialScore.h"

namespace ringline {

class VaroSocial : public engine::Behaviour {
    RINGLINE_COMPONENT(VaroSocial)

  public:
    using Picture = std::shared_ptr<engine::Texture>;

    static constexpr const char* SPEND_PROBABILITY_KEY = "VAROSOCIAL_SPEND_PROBABILITY";
    static constexpr const char* STOP_ASK_AUTO_LOGIN_KEY = "VAROSOCIAL_STOP_ASK_AUTO_LOGIN";
    static constexpr float AUTO_LOGIN_DELAY = 1.5f;
    static constexpr const char* DEFAULT_USER = "Player";
    static constexpr const char* LOADING_SCORE = "Loading...";

    Picture userAvatar;
    std::string userName;
    std::string safeUserID;
    Picture appleDefaultAvatar;
    Picture googleDefaultAvatar;
    // The player is marked as a likely spender; no interstitial advert is shown while it is set.
    bool spendProbability = false;
    bool userIsLoggedIn = false;
    engine::Event<Picture, std::string> onUpdatedSocialInformation;
    engine::Event<> onUpdatedLeaderboardInformation;
    // Absent until AwakeCustom; each list keeps insertion order and only grows.
    std::optional<std::map<VaroLeaderBoardID, std::vector<VaroSocialScore>>> allScores;
    std::vector<std::string> allUsers;

    // The build constants by default; tests pick other stores.
    VaroPlatformTarget buildPlatform = VaroBuildConfig::BUILD_PLATFORM;
    VaroBuildType buildType = VaroBuildConfig::BUILD_TYPE;

    // Both default pictures start as the built-in silhouette.
    VaroSocial();
    // Settings only: the score table, identity and event handlers stay with the original.
    VaroSocial(const VaroSocial& other);

    RINGLINE_OPERATIONS(VaroSocial, RINGLINE_OP(VaroSocial, Login), RINGLINE_OP(VaroSocial, Logout),
                        RINGLINE_OP(VaroSocial, UpdateUserStats), RINGLINE_OP(VaroSocial, LoadScoreTable),
                        RINGLINE_OP(VaroSocial, LoadUsers))

    // Start-up, called once by the service root: the placeholder entries, the spender flag and, on the
    // stores with a game service, a sign-in 1.5 s later unless the player turned it off.
    void AwakeCustom();

    // No game service connection is made here: these return at once.
    void Login();
    void Logout() {}
    void UpdateUserStats() {}
    void LoadScoreTable() {}
    void ReportScore(std::int64_t score, VaroLeaderBoardID leaderboard) {}
    // How often Login was asked for (the automatic sign-in, the leaderboard button).
    int loginRequests() const { return loginCount; }

    // Only asks for a sign-in when nobody is signed in on a store with a game service.
    void ShowLeaderboard(VaroLeaderBoardID leaderboard, bool showAllLeaderboards);

    std::string GetUserName() const;
    std::string TryGetUserName() const;
    Picture GetUserAvatar() const;
    Picture TryGetUserAvatar() const;
    std::string GetUserID();
    std::string TryGetUserID();

    // The local player's first entry on that leaderboard, or a fresh placeholder.
    VaroSocialScore GetUserHighScore(VaroLeaderBoardID leaderboard) const;
    // A copy of the leaderboard's entries in insertion order.
    std::vector<VaroSocialScore> GetScores(VaroLeaderBoardID leaderboard) const;
    // The local player's placeholder: "Loading...", no rank, stamped with the local clock.
    VaroSocialScore GetEmptyUser() const;

    void AddScoreToLeaderboard(VaroLeaderBoardID leaderboard, const engine::GameServiceScore& record);
    // Fetches the profiles of every user seen in the table and fills in their names and pictures.
    void LoadUsers();
    // Passes the player's picture (the default one when none) and name on to the listeners.
    void NotifyUsernameAndAvatar(Picture avatar, const std::string& name);

    std::string GetPlatformLeaderBoardID(VaroLeaderBoardID leaderboard) const;
    static std::string GetPlatformLeaderBoardID(VaroLeaderBoardID leaderboard, VaroPlatformTarget platform,
                                                VaroBuildType type);
    // Trims surrounding white space.
    static std::string RemoveSpecialCharacters(const std::string& s);

    // Google Play and iOS are the stores whose game service the service talks to.
    static bool HasGameService(VaroPlatformTarget platform);
    // A grey head-and-shoulders silhouette, made once.
    static Picture DefaultAvatar();
    // A profile picture as a texture; none for a missing or malformed picture.
    static Picture ToPicture(const std::shared_ptr<const engine::ProfileImage>& image);

  private:
    bool hasGameService() const { return HasGameService(buildPlatform); }
    static bool LocalUserSignedIn();

    int loginCount = 0;
};

}  // namespace ringline
