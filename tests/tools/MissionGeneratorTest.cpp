#include <gtest/gtest.h>

#include <set>

#include "engine/core/GameObject.h"
#include "game/session/MissionFile.h"
#include "game/session/Stations.h"
#include "game/session/TrainRoster.h"
#include "tests/tools/ToolsFixture.h"
#include "tools/mission_generator/MissionGenerator.h"

namespace ringline::test {
namespace {

using engine::LogLevel;

class MissionGeneratorTest : public ToolsFixture {
  protected:
    void SetUp() override {
        ToolsFixture::SetUp();
        generator = engine::GameObject::Create("MissionGenerator")->AddComponent<MissionGenerator>();
        generator->missionFolder = root;
    }
    TrainConfig& Train(std::string name, std::int32_t seed, TrainDifficulty difficulty) {
        auto* train = engine::GameObject::Create(name)->AddComponent<TrainConfig>();
        train->trainName = name;
        train->trainSeed = seed;
        train->trainDifficulty = difficulty;
        return *train;
    }
    MissionGenerator* generator = nullptr;
};

TEST_F(MissionGeneratorTest, RegeneratingTheRosterGivesTheShippedFilesByteForByte) {
    for (const auto& entry : TrainRoster::Entries()) {
        auto* train = engine::GameObject::Create(std::string(entry.name))->AddComponent<TrainConfig>();
        TrainRoster::Configure(entry, *train);
        generator->trainList.emplace_back(train);
    }
    generator->GenerateAllMissionsForAllTrains();
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    const std::filesystem::path shipped = std::filesystem::path(RINGLINE_RESOURCES_DIR) / "Missions";
    int files = 0;
    for (const auto& entry : TrainRoster::Entries()) {
        const int count = TrainConfig::MissionCount(entry.difficulty);
        for (int i = 0; i < count; ++i) {
            const std::string relative = std::string(entry.name) + "/" + std::to_string(i) + ".txt";
            const std::string made = Read(root / relative);
            ASSERT_FALSE(made.empty()) << relative;
            EXPECT_EQ(made, Read(shipped / relative)) << relative;
            EXPECT_EQ(made.find('\r'), std::string::npos);
            EXPECT_NE(made.back(), '\n');
            ++files;
        }
        EXPECT_FALSE(
            std::filesystem::exists(root / std::string(entry.name) / (std::to_string(count) + ".txt")));
    }
    EXPECT_EQ(files, 200);
}

TEST_F(MissionGeneratorTest, ASetOfTenIsSortedAndHasOneRoutePerCountAndStart) {
    TrainConfig& train = Train("T10", 4242, TrainDifficulty::easy);
    generator->GenerateMissionForDifficulty(train);
    EXPECT_EQ(log.Lines(LogLevel::Info),
              std::vector<std::string>{"------------------------- TOTAL MISSIONS: 10 ---------------- T10"});
    const auto& m = generator->missions;
    ASSERT_EQ(m.size(), 10u);
    EXPECT_EQ(m[0].StationList.size(), 2u);
    EXPECT_EQ(m[1].StationList.size(), 2u);
    EXPECT_LE(m[0].TotalDistance, m[1].TotalDistance);
    EXPECT_EQ(m[9].StationList.size(), 7u);
    EXPECT_EQ(m[8].StationList.size(), 6u);
    for (std::size_t i = 0; i < m.size(); ++i) {
        EXPECT_EQ(m[i].StationCount, 0);
        int distance = 0;
        for (int s : m[i].StationList) distance += Stations::DistanceValue(s);
        EXPECT_EQ(m[i].TotalDistance, distance);
        const std::string file = Read(root / "T10" / (std::to_string(i) + ".txt"));
        EXPECT_EQ(file, MissionFile::Compose(m[i]));
        if (m[i].StationList.size() == 2) {
            EXPECT_NE(file.find("\nStationsEnabled,1,1,\n"), std::string::npos);
        }
    }
}

TEST_F(MissionGeneratorTest, DuplicatesAreDrawnAgainBeforeInversion) {
    TrainConfig& train = Train("T30", 99, TrainDifficulty::hard);
    generator->missions.assign(30, MissionConfig{});
    generator->missions[0].StationList = {3, 4, 5};
    generator->missions[1].StationList = {3, 4};
    generator->missions[2].StationList = {3, 4, 5};
    EXPECT_FALSE(generator->CheckDuplicatedMission(1));
    EXPECT_TRUE(generator->CheckDuplicatedMission(2));

    generator->GenerateMissionForDifficulty(train);
    std::set<std::pair<std::size_t, int>> routes;
    for (const MissionConfig& m : generator->missions) {
        const int start = m.IsInverted ? m.StationList.back() : m.StationList.front();
        EXPECT_TRUE(routes.insert({m.StationList.size(), start}).second);
        // With d = 2 a three-station route keeps its middle stop (threshold above 1).
        if (m.StationList.size() == 3) {
            EXPECT_EQ(m.StationEnabled, (std::vector<bool>{true, true, true}));
        }
    }
    EXPECT_EQ(routes.size(), 30u);
}

TEST_F(MissionGeneratorTest, LongEasyRoutesDropIntermediateStops) {
    int intermediate = 0;
    int stops = 0;
    for (std::int32_t seed = 1; seed <= 20; ++seed) {
        TrainConfig& train = Train("E", seed, TrainDifficulty::easy);
        generator->GenerateMissionForDifficulty(train);
        for (const MissionConfig& m : generator->missions) {
            if (m.StationList.size() != 7) continue;
            for (std::size_t k = 1; k + 1 < m.StationList.size(); ++k) {
                ++intermediate;
                stops += m.StationEnabled[k];
            }
        }
    }
    // Each of the five intermediate stations stays a stop with probability 0.2857.
    EXPECT_EQ(intermediate, 100);
    EXPECT_GT(stops, 10);
    EXPECT_LT(stops, 50);
}

TEST_F(MissionGeneratorTest, ProblemsAreReportedAndStopTheSet) {
    TrainConfig& odd = Train("ODD", 1, static_cast<TrainDifficulty>(7));
    generator->GenerateMissionForDifficulty(odd);
    EXPECT_EQ(log.Lines(LogLevel::Error),
              std::vector<std::string>{"MissionGenerator: unknown difficulty 7 for ODD"});
    EXPECT_FALSE(std::filesystem::exists(root / "ODD"));

    // A file where the locomotive's folder should be.
    std::ofstream(root / "BLOCKED") << "x";
    log.Clear();
    generator->GenerateMissionForDifficulty(Train("BLOCKED", 1, TrainDifficulty::easy));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

}  // namespace
}  // namespace ringline::test
