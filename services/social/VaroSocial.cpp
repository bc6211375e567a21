#include "services/social/VaroSocial.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/core/World.h"
#include "engine/platform/services/GameService.h"
#include "engine/prefs/Prefs.h"
#include "services/social/VaroLeaderBoardConfig.h"

namespace ringline {
namespace {

constexpr const char* WHITE_SPACE = " \t\n\r\f\v";

}  // namespace

VaroSocial::VaroSocial() : appleDefaultAvatar(DefaultAvatar()), googleDefaultAvatar(DefaultAvatar()) {}

VaroSocial::VaroSocial(const VaroSocial& other)
    : Behaviour(other),
      userAvatar(other.userAvatar),
      userName(other.userName),
      safeUserID(other.safeUserID),
      appleDefaultAvatar(other.appleDefaultAvatar),
      googleDefaultAvatar(other.googleDefaultAvatar),
      spendProbability(other.spendProbability),
      userIsLoggedIn(other.userIsLoggedIn),
      buildPlatform(other.buildPlatform),
      buildType(other.buildType) {}

void VaroSocial::AwakeCustom() {
    allScores.emplace();
    for (VaroLeaderBoardID id : ALL_LEADERBOARD_IDS) (*allScores)[id].push_back(GetEmptyUser());
    if (engine::Prefs::GetInt(SPEND_PROBABILITY_KEY) == 1) spendProbability = true;
    if (engine::Prefs::GetInt(STOP_ASK_AUTO_LOGIN_KEY) != 0) return;
    if (hasGameService()) Invoke("Login", AUTO_LOGIN_DELAY);
}

void VaroSocial::Login() {
    ++loginCount;
}

void VaroSocial::ShowLeaderboard(VaroLeaderBoardID, bool) {
    if (hasGameService() && !LocalUserSignedIn()) Login();
}

std::string VaroSocial::GetUserName() const {
    return userName.empty() ? TryGetUserName() : userName;
}

std::string VaroSocial::TryGetUserName() const {
    return hasGameService() ? userName : DEFAULT_USER;
}

VaroSocial::Picture VaroSocial::GetUserAvatar() const {
    return userAvatar ? userAvatar : TryGetUserAvatar();
}

VaroSocial::Picture VaroSocial::TryGetUserAvatar() const {
    return hasGameService() ? userAvatar : googleDefaultAvatar;
}

std::string VaroSocial::GetUserID() {
    return safeUserID.empty() ? TryGetUserID() : safeUserID;
}

std::string VaroSocial::TryGetUserID() {
    safeUserID = DEFAULT_USER;
    return safeUserID;
}

VaroSocialScore VaroSocial::GetUserHighScore(VaroLeaderBoardID leaderboard) const {
    if (!allScores) return GetEmptyUser();
    auto list = allScores->find(leaderboard);
    if (list != allScores->end())
        for (const VaroSocialScore& entry : list->second)
            if (entry.mySelf) return entry;
    return GetEmptyUser();
}

std::vector<VaroSocialScore> VaroSocial::GetScores(VaroLeaderBoardID leaderboard) const {
    if (!allScores) return {};
    auto list = allScores->find(leaderboard);
    return list == allScores->end() ? std::vector<VaroSocialScore>{} : list->second;
}

VaroSocialScore VaroSocial::GetEmptyUser() const {
    VaroSocialScore entry;
    entry.score_formatted = LOADING_SCORE;
    entry.score_number = 0;
    entry.date = VaroSocialScore::DateStamp(std::chrono::system_clock::now(), true);
    entry.rank = VaroSocialScore::NO_RANK;
    entry.userID = GetUserName();
    entry.userName = GetUserName();
    entry.userImage = GetUserAvatar();
    entry.mySelf = true;
    return entry;
}

void VaroSocial::AddScoreToLeaderboard(VaroLeaderBoardID leaderboard,
                                       const engine::GameServiceScore& record) {
    VaroSocialScore entry;
    entry.score_formatted = record.formattedValue;
    entry.score_number = record.value;
    entry.date = VaroSocialScore::DateStamp(record.date, false);
    entry.rank = record.rank;
    entry.userID = record.userID;
    entry.safeUserID = VaroSocialScore::SafeID(record.userID);
    entry.leaderBoardID = leaderboard;
    entry.userName = DEFAULT_USER;
    if (LocalUserSignedIn() && record.userID == engine::GameService::Current().localUser().id) {
        entry.mySelf = true;
        safeUserID = entry.safeUserID;
    }
    // A score that arrives before start-up still has a table to go into.
    if (!allScores) allScores.emplace();
    (*allScores)[leaderboard].push_back(std::move(entry));
    if (std::find(allUsers.begin(), allUsers.end(), record.userID) == allUsers.end())
        allUsers.push_back(record.userID);
}

void VaroSocial::LoadUsers() {
    if (!LocalUserSignedIn() || allUsers.empty()) return;
    engine::Ref<VaroSocial> self(this);
    engine::GameService::Current().LoadUsers(allUsers, [self](std::vector<engine::GameServiceUser> profiles) {
        if (!self) return;
        VaroSocial& social = *self;
        if (social.allScores)
            for (const engine::GameServiceUser& profile : profiles) {
                const Picture picture = ToPicture(profile.image);
                const std::string name = RemoveSpecialCharacters(profile.userName);
                for (auto& [id, entries] : *social.allScores)
                    for (VaroSocialScore& entry : entries)
                        if (entry.userID == profile.id) {
                            entry.userImage = picture;
                            entry.userName = name;
                        }
            }
        social.onUpdatedLeaderboardInformation.Raise();
    });
}

void VaroSocial::NotifyUsernameAndAvatar(Picture avatar, const std::string& name) {
    if (!hasGameService() || onUpdatedSocialInformation.Empty()) return;
    if (!avatar) {
        avatar = googleDefaultAvatar;
        userAvatar = googleDefaultAvatar;
    }
    onUpdatedSocialInformation.Raise(avatar, name);
}

std::string VaroSocial::GetPlatformLeaderBoardID(VaroLeaderBoardID leaderboard) const {
    return GetPlatformLeaderBoardID(leaderboard, buildPlatform, buildType);
}

std::string VaroSocial::GetPlatformLeaderBoardID(VaroLeaderBoardID leaderboard, VaroPlatformTarget platform,
                                                 VaroBuildType type) {
    std::string id;
    for (const VaroLeaderBoardData& row : VaroLeaderBoardConfig::LEADERBOARDS) {
        if (row.leaderBoardID != leaderboard) continue;
        if (platform == VaroPlatformTarget::Apple_iOS)
            id = type == VaroBuildType::Free ? row.iOSFreeLeaderBoard : row.iOSPaidLeaderBoard;
        else if (platform == VaroPlatformTarget::Android_GooglePlay)
            id = row.gPlayLeaderBoard;
    }
    return id;
}

std::string VaroSocial::RemoveSpecialCharacters(const std::string& s) {
    const std::size_t first = s.find_first_not_of(WHITE_SPACE);
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(WHITE_SPACE) - first + 1);
}

bool VaroSocial::HasGameService(VaroPlatformTarget platform) {
    return platform == VaroPlatformTarget::Android_GooglePlay || platform == VaroPlatformTarget::Apple_iOS;
}

bool VaroSocial::LocalUserSignedIn() {
    if (!engine::World::TryCurrent()) return false;
    return engine::GameService::Current().localUser().authenticated;
}

VaroSocial::Picture VaroSocial::DefaultAvatar() {
    static const Picture avatar = [] {
        constexpr int SIZE = 64;
        const engine::Vec4 background(0.78f, 0.80f, 0.84f, 1.0f);
        const engine::Vec4 figure(0.45f, 0.48f, 0.54f, 1.0f);
        auto texture = engine::Texture::Solid(SIZE, SIZE, background);
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x) {
                // Rows run top down: the head sits above the shoulders.
                const float dx = x - SIZE * 0.5f;
                const float head = dx * dx + (y - SIZE * 0.36f) * (y - SIZE * 0.36f);
                const float shoulders = dx * dx / 1.6f + (y - SIZE * 0.98f) * (y - SIZE * 0.98f);
                if (head < SIZE * SIZE * 0.035f || shoulders < SIZE * SIZE * 0.12f)
                    texture->SetPixel(x, y, figure);
            }
        texture->name = "DefaultAvatar";
        texture->MarkChanged();
        return texture;
    }();
    return avatar;
}

VaroSocial::Picture VaroSocial::ToPicture(const std::shared_ptr<const engine::ProfileImage>& image) {
    if (!image || image->width <= 0 || image->height <= 0) return nullptr;
    const auto expected =
        static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 4;
    if (image->rgba.size() != expected) return nullptr;
    return std::make_shared<engine::Texture>(image->width, image->height, image->rgba);
}

}  // namespace ringline
