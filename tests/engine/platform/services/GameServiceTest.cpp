#include <gtest/gtest.h>

#include <optional>

#include "engine/core/World.h"
#include "engine/platform/services/GameService.h"

namespace engine::test {
namespace {

class GameServiceTest : public ::testing::Test {
  protected:
    void Advance(int frames = 20) { world.RunFrames(frames, 0.05f); }
    World world;
    GameService& service = world.Get<GameService>();
};

TEST_F(GameServiceTest, WithNoAccountEverythingAnswersEmptyOrRefused) {
    std::optional<std::pair<bool, std::string>> signIn;
    std::optional<std::vector<GameServiceUser>> users;
    std::optional<std::vector<GameServiceScore>> scores;
    std::optional<bool> reported;
    service.config().leaderboards["high"] = {{"high", "p1", 10, "10", {}, 1}};
    service.Authenticate([&](bool ok, const std::string& error) { signIn.emplace(ok, error); });
    service.LoadUsers({"p1", "p2"}, [&](std::vector<GameServiceUser> u) { users = std::move(u); });
    service.LoadScores("high", [&](std::vector<GameServiceScore> s) { scores = std::move(s); });
    service.ReportScore(99, "high", [&](bool ok) { reported = ok; });
    EXPECT_FALSE(signIn);  // answers come later, on a frame
    Advance();
    ASSERT_TRUE(signIn && users && scores && reported);
    EXPECT_FALSE(signIn->first);
    EXPECT_EQ(signIn->second, "No game service account is signed in on this device");
    EXPECT_TRUE(users->empty());
    EXPECT_TRUE(scores->empty());
    EXPECT_FALSE(*reported);
    EXPECT_FALSE(service.localUser().authenticated);
    EXPECT_FALSE(service.ShowLeaderboardUI());
    EXPECT_FALSE(service.leaderboardUIVisible());
}

TEST_F(GameServiceTest, ConfiguredAccountSignsInAndSeesProfilesAndScores) {
    service.config().deviceAccount = GameServiceUser{"me:1", "Driver", false, false, nullptr};
    service.config().profiles = {{"p2", "Second", false, false, nullptr},
                                 {"me:1", "Driver", false, false, nullptr}};
    service.config().leaderboards["high"] = {{"high", "p2", 50, "50", {}, 1}};
    bool signedIn = false;
    service.Authenticate([&](bool ok, const std::string&) { signedIn = ok; });
    Advance();
    ASSERT_TRUE(signedIn);
    EXPECT_TRUE(service.localUser().authenticated);
    EXPECT_EQ(service.localUser().id, "me:1");

    std::vector<std::string> names;
    service.LoadUsers({"me:1", "ghost", "p2"}, [&](std::vector<GameServiceUser> users) {
        for (const auto& u : users) names.push_back(u.userName);
    });
    std::vector<std::pair<std::string, int>> ranks;
    service.ReportScore(70, "high", nullptr);
    service.ReportScore(60, "high", nullptr);  // not better than 70: kept at 70
    service.LoadScores("high", [&](std::vector<GameServiceScore> scores) {
        for (const auto& s : scores) ranks.emplace_back(s.formattedValue, s.rank);
    });
    Advance();
    EXPECT_EQ(names, (std::vector<std::string>{"Driver", "Second"}));
    EXPECT_EQ(ranks, (std::vector<std::pair<std::string, int>>{{"70", 1}, {"50", 2}}));
    EXPECT_TRUE(service.ShowLeaderboardUI());

    service.SignOut();
    EXPECT_FALSE(service.localUser().authenticated);
    EXPECT_FALSE(service.leaderboardUIVisible());
}

}  // namespace
}  // namespace engine::test
