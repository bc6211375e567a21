#include "services/social/VaroSocial.h"

#include <chrono>
#include <regex>

#include "services/social/VaroLeaderBoardConfig.h"
#include "tests/services/social/SocialRig.h"

namespace ringline::test {
namespace {

using ID = VaroLeaderBoardID;
constexpr ID HIGH = ID::DEFAULT_HIGH_SCORE;
constexpr VaroPlatformTarget GPLAY = VaroPlatformTarget::Android_GooglePlay;
constexpr VaroPlatformTarget IOS = VaroPlatformTarget::Apple_iOS;

engine::GameServiceScore Record(const std::string& user, std::int64_t value, int rank) {
    engine::GameServiceScore record;
    record.userID = user;
    record.value = value;
    record.formattedValue = std::to_string(value) + " pts";
    record.rank = rank;
    record.date = std::chrono::system_clock::from_time_t(1700000000);  // 2023-11-14 22:13:20 UTC
    return record;
}

using VaroSocialTest = SocialRig;

TEST_F(VaroSocialTest, AFreshGooglePlayStartHasAPlaceholderAndSignsInOnceAfterASecondAndAHalf) {
    VaroSocial* social = MakeSocial(GPLAY);
    social->AwakeCustom();

    const auto scores = social->GetScores(HIGH);
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].rank, 2147483647);
    EXPECT_EQ(scores[0].score_formatted, "Loading...");
    EXPECT_EQ(scores[0].score_number, 0);
    EXPECT_TRUE(scores[0].mySelf);
    EXPECT_TRUE(std::regex_match(scores[0].date, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")))
        << scores[0].date;

    Advance(1.4);
    EXPECT_EQ(social->loginRequests(), 0);
    Advance(0.2);
    EXPECT_EQ(social->loginRequests(), 1);
    Advance(3.0);
    EXPECT_EQ(social->loginRequests(), 1);
}

TEST_F(VaroSocialTest, StoredKeysSetTheSpenderFlagAndStopTheAutomaticSignIn) {
    struct Case {
        VaroPlatformTarget platform;
        int spend;
        int stopAutoLogin;
        bool spender;
        int logins;
    };
    const Case cases[] = {
        {GPLAY, 1, 0, true, 1},
        {GPLAY, 2, 0, false, 1},  // only 1 marks a spender
        {GPLAY, 0, 1, false, 0},
        {IOS, 1, 7, true, 0},  // any non-zero value stops it
        {IOS, 0, 0, false, 1},
        {VaroPlatformTarget::HTML5_WebGL, 1, 0, true, 0},
        {VaroPlatformTarget::Apple_MacOSX, 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(VaroBuildConfig::Name(c.platform) + " spend " + std::to_string(c.spend) + " stop " +
                     std::to_string(c.stopAutoLogin));
        engine::Prefs::SetInt(VaroSocial::SPEND_PROBABILITY_KEY, c.spend);
        engine::Prefs::SetInt(VaroSocial::STOP_ASK_AUTO_LOGIN_KEY, c.stopAutoLogin);
        VaroSocial* social = MakeSocial(c.platform);
        social->AwakeCustom();
        Advance(2.0);
        EXPECT_EQ(social->spendProbability, c.spender);
        EXPECT_EQ(social->loginRequests(), c.logins);
        // The keys are read, never written.
        EXPECT_EQ(engine::Prefs::GetInt(VaroSocial::SPEND_PROBABILITY_KEY), c.spend);
    }
}

TEST_F(VaroSocialTest, IdentityGettersFollowTheStore) {
    VaroSocial* google = MakeSocial(GPLAY);
    VaroSocial* ios = MakeSocial(IOS);
    VaroSocial* web = MakeSocial(VaroPlatformTarget::HTML5_WebGL);
    VaroSocial* mac = MakeSocial(VaroPlatformTarget::Apple_MacOSX);

    for (VaroSocial* store : {google, ios}) {
        EXPECT_EQ(store->GetUserName(), "");
        EXPECT_EQ(store->GetUserAvatar(), nullptr);  // no picture known yet
    }
    for (VaroSocial* other : {web, mac}) {
        EXPECT_EQ(other->GetUserName(), "Player");
        ASSERT_NE(other->GetUserAvatar(), nullptr);
        EXPECT_EQ(other->GetUserAvatar(), other->googleDefaultAvatar);
    }

    auto picture = engine::Texture::Solid(2, 2, engine::Vec4(1.0f));
    for (VaroSocial* any : {google, web}) {
        any->userName = "Ana";
        any->userAvatar = picture;
        EXPECT_EQ(any->GetUserName(), "Ana");
        EXPECT_EQ(any->GetUserAvatar(), picture);
    }

    EXPECT_EQ(google->GetUserID(), "Player");
    EXPECT_EQ(google->safeUserID, "Player");
    google->safeUserID = "g_42";
    EXPECT_EQ(google->GetUserID(), "g_42");

    const VaroSocialScore placeholder = web->GetEmptyUser();
    EXPECT_EQ(placeholder.userID, "Ana");
    EXPECT_EQ(placeholder.userName, "Ana");
    EXPECT_EQ(placeholder.userImage, picture);
}

TEST_F(VaroSocialTest, AddedScoresKeepOrderDuplicatesAndColonsButListEachUserOnce) {
    VaroSocial* social = MakeSocial(GPLAY);
    social->AwakeCustom();
    social->AddScoreToLeaderboard(HIGH, Record("g:17:x", 900, 1));
    social->AddScoreToLeaderboard(HIGH, Record("g:17:x", 850, 2));
    social->AddScoreToLeaderboard(HIGH, Record("other", 10, 3));

    const auto scores = social->GetScores(HIGH);
    ASSERT_EQ(scores.size(), 4u);
    EXPECT_EQ(scores[0].score_formatted, "Loading...");  // the placeholder stays first
    EXPECT_EQ(scores[1].userID, "g:17:x");
    EXPECT_EQ(scores[1].safeUserID, "g_17_x");
    EXPECT_EQ(scores[1].userName, "Player");
    EXPECT_EQ(scores[1].score_formatted, "900 pts");
    EXPECT_EQ(scores[1].score_number, 900);
    EXPECT_EQ(scores[1].rank, 1);
    EXPECT_EQ(scores[1].date, "2023-11-14T22:13:20Z");
    EXPECT_FALSE(scores[1].mySelf);
    EXPECT_EQ(scores[2].score_number, 850);
    EXPECT_EQ(social->allUsers, (std::vector<std::string>{"g:17:x", "other"}));

    // The returned list is a copy.
    auto copy = social->GetScores(HIGH);
    copy.clear();
    EXPECT_EQ(social->GetScores(HIGH).size(), 4u);
}

TEST_F(VaroSocialTest, TheSignedInPlayersScoreIsMarkedAndGivesTheSafeId) {
    VaroSocial* social = MakeSocial(GPLAY);
    // Before start-up there is no table: the high score is a fresh placeholder.
    EXPECT_EQ(social->GetUserHighScore(HIGH).score_formatted, "Loading...");
    EXPECT_FALSE(social->allScores.has_value());

    SignIn("me:1");
    social->AwakeCustom();
    social->AddScoreToLeaderboard(HIGH, Record("someone", 1000, 1));
    social->AddScoreToLeaderboard(HIGH, Record("me:1", 500, 2));

    const auto scores = social->GetScores(HIGH);
    ASSERT_EQ(scores.size(), 3u);
    EXPECT_FALSE(scores[1].mySelf);
    EXPECT_TRUE(scores[2].mySelf);
    EXPECT_EQ(social->safeUserID, "me_1");
    EXPECT_EQ(social->GetUserID(), "me_1");
    // The placeholder is the local player's first entry.
    EXPECT_EQ(social->GetUserHighScore(HIGH).score_formatted, "Loading...");

    social->allScores->at(HIGH).erase(social->allScores->at(HIGH).begin());
    EXPECT_EQ(social->GetUserHighScore(HIGH).score_number, 500);
    social->allScores->at(HIGH).pop_back();
    EXPECT_EQ(social->GetUserHighScore(HIGH).rank, VaroSocialScore::NO_RANK);
}

TEST_F(VaroSocialTest, LoadUsersFillsInProfilesOnceSignedIn) {
    VaroSocial* social = MakeSocial(GPLAY);
    social->AwakeCustom();
    int raised = 0;
    social->onUpdatedLeaderboardInformation.Add([&] { ++raised; });

    social->LoadUsers();  // nobody seen yet, nobody signed in
    social->AddScoreToLeaderboard(HIGH, Record("a", 3, 1));
    social->AddScoreToLeaderboard(HIGH, Record("b", 2, 2));
    social->AddScoreToLeaderboard(HIGH, Record("a", 1, 3));
    social->LoadUsers();  // not signed in
    Advance(0.5);
    EXPECT_EQ(raised, 0);

    auto image = std::make_shared<engine::ProfileImage>();
    image->width = 1;
    image->height = 1;
    image->rgba = {10, 20, 30, 255};
    engine::GameService::Current().config().profiles = {{"a", "  Alice \t", true, false, image}};
    SignIn("me");
    social->LoadUsers();
    EXPECT_EQ(raised, 0);  // the answer comes later
    Advance(0.2);
    EXPECT_EQ(raised, 1);
    const auto scores = social->GetScores(HIGH);
    for (int i : {1, 3}) {
        EXPECT_EQ(scores[i].userName, "Alice");
        ASSERT_NE(scores[i].userImage, nullptr);
        EXPECT_EQ(scores[i].userImage->pixels(), image->rgba);
    }
    EXPECT_EQ(scores[2].userName, "Player");
    EXPECT_EQ(scores[2].userImage, nullptr);

    // An answer without profiles still tells the listeners.
    engine::GameService::Current().config().profiles.clear();
    social->LoadUsers();
    Advance(0.2);
    EXPECT_EQ(raised, 2);
}

TEST_F(VaroSocialTest, ShowLeaderboardOnlyAsksForASignInWhenNobodyIsSignedInOnAStore) {
    VaroSocial* google = MakeSocial(GPLAY);
    VaroSocial* mac = MakeSocial(VaroPlatformTarget::Apple_MacOSX);
    google->ShowLeaderboard(HIGH, true);
    mac->ShowLeaderboard(HIGH, false);
    EXPECT_EQ(google->loginRequests(), 1);
    EXPECT_EQ(mac->loginRequests(), 0);
    EXPECT_FALSE(engine::GameService::Current().leaderboardUIVisible());

    SignIn("me");
    google->ShowLeaderboard(HIGH, false);
    EXPECT_EQ(google->loginRequests(), 1);
    EXPECT_FALSE(engine::GameService::Current().leaderboardUIVisible());
}

TEST_F(VaroSocialTest, NotifyUsernameAndAvatarNeedsAStoreAndAListener) {
    VaroSocial* google = MakeSocial(GPLAY);
    google->NotifyUsernameAndAvatar(nullptr, "Ana");  // no listener: nothing changes
    EXPECT_EQ(google->userAvatar, nullptr);

    VaroSocial::Picture got;
    std::string name;
    int raised = 0;
    auto listen = [&](VaroSocial::Picture p, std::string n) {
        got = p;
        name = n;
        ++raised;
    };
    google->onUpdatedSocialInformation.Add(listen);
    google->NotifyUsernameAndAvatar(nullptr, "Ana");
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(got, google->googleDefaultAvatar);
    EXPECT_EQ(google->userAvatar, google->googleDefaultAvatar);
    EXPECT_EQ(name, "Ana");
    EXPECT_EQ(google->userName, "");

    auto picture = engine::Texture::Solid(1, 1, engine::Vec4(0.5f));
    google->NotifyUsernameAndAvatar(picture, "Bo");
    EXPECT_EQ(got, picture);
    EXPECT_EQ(google->userAvatar, google->googleDefaultAvatar);  // a given picture is passed on, not kept

    VaroSocial* web = MakeSocial(VaroPlatformTarget::HTML5_WebGL);
    web->onUpdatedSocialInformation.Add(listen);
    web->NotifyUsernameAndAvatar(nullptr, "Cy");
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(web->userAvatar, nullptr);
}

TEST_F(VaroSocialTest, PlatformLeaderboardIdsPerStore) {
    ASSERT_EQ(VaroLeaderBoardConfig::LEADERBOARDS.size(), 1u);
    const VaroLeaderBoardData& row = VaroLeaderBoardConfig::LEADERBOARDS[0];
    EXPECT_EQ(row.leaderBoardID, HIGH);
    EXPECT_EQ(row.macOSLeaderBoard, VaroBuildConfig::FULL_BUNDLE_ID);
    EXPECT_EQ(row.maxLoadedScores, 5);

    struct Case {
        VaroPlatformTarget platform;
        VaroBuildType type;
        std::string expected;
    };
    const Case cases[] = {
        {GPLAY, VaroBuildType::Free, std::string(VaroBuildConfig::GPLAY_LEADERBOARD)},
        {IOS, VaroBuildType::Free, row.iOSFreeLeaderBoard},
        {IOS, VaroBuildType::Premium, row.iOSPaidLeaderBoard},
        {VaroPlatformTarget::Apple_MacOSX, VaroBuildType::Premium, ""},  // configured, but not used
        {VaroPlatformTarget::Android_Amazon, VaroBuildType::Free, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VaroSocial::GetPlatformLeaderBoardID(HIGH, c.platform, c.type), c.expected)
            << VaroBuildConfig::Name(c.platform);
    EXPECT_EQ(VaroSocial::GetPlatformLeaderBoardID(static_cast<ID>(3), GPLAY, VaroBuildType::Free), "");
}

TEST(VaroSocialTextTest, DateStampsAndTrimming) {
    std::tm fields{};
    fields.tm_year = 2024 - 1900;
    fields.tm_mon = 2;
    fields.tm_mday = 5;
    fields.tm_hour = 17;
    fields.tm_min = 8;
    fields.tm_sec = 9;
    EXPECT_EQ(VaroSocialScore::DateStamp(fields), "2024-03-05T17:08:09Z");

    EXPECT_EQ(VaroSocial::RemoveSpecialCharacters(" \t Ana  Bo\r\n"), "Ana  Bo");
    EXPECT_EQ(VaroSocial::RemoveSpecialCharacters("x@y!"), "x@y!");
    EXPECT_EQ(VaroSocial::RemoveSpecialCharacters(" \n "), "");
}

}  // namespace
}  // namespace ringline::test
