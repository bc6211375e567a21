#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/session/MissionFile.h"
#include "game/session/TrainConfig.h"
#include "tests/game/session/SessionFixture.h"

namespace ringline::test {
namespace {

using engine::Prefs;

class TrainConfigTest : public SessionFixture {
  protected:
    // Ten mission files whose first station is the file index, so a record shows where it came from.
    void WriteMissions(const std::string& entry, int count) {
        for (int i = 0; i < count; ++i) {
            MissionConfig m;
            m.StationList = {i % 12, (i + 1) % 12};
            m.StationEnabled = {true, true};
            WriteResource("Missions/" + entry + "/" + std::to_string(i) + ".txt", MissionFile::Compose(m));
        }
    }
    TrainConfig& Entry(const std::string& entry, TrainDifficulty difficulty = TrainDifficulty::easy) {
        auto* train = engine::GameObject::Create(entry)->AddComponent<TrainConfig>();
        train->trainName = entry;
        train->trainDifficulty = difficulty;
        return *train;
    }
};

TEST_F(TrainConfigTest, StartReadsTheCurrentMissionUnlocksTheFirstAndLoadsTheSet) {
    WriteMissions("LK14", 20);
    Prefs::SetInt("MISSION_LK14_actual_mission_number", 4);
    TrainConfig& train = Entry("LK14", TrainDifficulty::medium);
    world.Step(0.02f);

    EXPECT_EQ(train.actual_mission_number, 4);
    ASSERT_EQ(train.missions.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(train.missions[i].MissionNumber, i + 1);
        EXPECT_EQ(train.missions[i].StationList.front(), i % 12);
    }
    ReopenPrefs();
    EXPECT_EQ(Prefs::GetInt("MISSION_LK14_0"), 1);
    EXPECT_FALSE(Prefs::HasKey("MISSION_LK14_1"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(TrainConfigTest, SteppingStopsAtBothEndsAndIsStored) {
    WriteMissions("LS08", 10);
    TrainConfig& train = Entry("LS08");
    world.Step(0.02f);

    EXPECT_EQ(train.GetPreviousMission().MissionNumber, 1);
    EXPECT_EQ(Prefs::GetInt("MISSION_LS08_actual_mission_number", -1), 0);
    for (int i = 0; i < 12; ++i) train.GetNextMission();
    EXPECT_EQ(train.actual_mission_number, 9);
    EXPECT_EQ(train.GetNextMission().MissionNumber, 10);
    ReopenPrefs();
    EXPECT_EQ(Prefs::GetInt("MISSION_LS08_actual_mission_number"), 9);
    EXPECT_EQ(train.GetPreviousMission().MissionNumber, 9);
    EXPECT_EQ(train.GetActualMission().MissionNumber, 9);
}

TEST_F(TrainConfigTest, UnlockFlagsRunRecordAndCompletion) {
    WriteMissions("LS08", 10);
    TrainConfig& train = Entry("LS08");
    world.Step(0.02f);
    EXPECT_TRUE(train.CheckIfActualMissionIsUnlocked());
    train.GetNextMission();
    train.GetNextMission();
    EXPECT_FALSE(train.CheckIfActualMissionIsUnlocked());

    train.StartActualMission();
    TrainConfig::SaveCompletedMission(Prefs::GetString(TrainConfig::ACTUAL_TRAIN_NAME),
                                      Prefs::GetInt(TrainConfig::ACTUAL_MISSION_NUMBER), 10);
    ReopenPrefs();
    EXPECT_EQ(Prefs::GetString("ACTUAL_TRAIN_NAME"), "LS08");
    EXPECT_EQ(Prefs::GetInt("ACTUAL_MISSION_NUMBER"), 2);
    EXPECT_EQ(Prefs::GetInt("MISSION_LS08_3"), 1);
    EXPECT_EQ(Prefs::GetInt("MISSION_LS08_actual_mission_number"), 3);
    EXPECT_EQ(train.GetActualMission().MissionNumber, 4);
    EXPECT_TRUE(train.CheckIfActualMissionIsUnlocked());

    // The last mission stays current; the flag past the end is still written.
    TrainConfig::SaveCompletedMission("LS08", 9, 10);
    EXPECT_EQ(Prefs::GetInt("MISSION_LS08_10"), 1);
    EXPECT_EQ(Prefs::GetInt("MISSION_LS08_actual_mission_number"), 9);
}

TEST_F(TrainConfigTest, AStoredIndexOutsideTheSetIsLimitedToIt) {
    WriteMissions("VIS", 10);
    Prefs::SetInt("MISSION_VIS_actual_mission_number", 25);
    TrainConfig& train = Entry("VIS");
    world.Step(0.02f);
    EXPECT_EQ(train.actual_mission_number, 9);
    EXPECT_EQ(train.GetActualMission().MissionNumber, 10);
    Prefs::SetInt("MISSION_VIS_actual_mission_number", -3);
    EXPECT_EQ(train.GetActualMission().MissionNumber, 1);
    EXPECT_EQ(train.GetPreviousMission().MissionNumber, 1);
}

TEST_F(TrainConfigTest, BlankNameLoadsNothingAndMissingFilesAreReported) {
    TrainConfig& blank = Entry("181");
    blank.trainName = " \t";
    TrainConfig& missing = Entry("LT50");
    world.Step(0.02f);

    EXPECT_TRUE(blank.missions.empty());
    EXPECT_EQ(Prefs::GetInt("MISSION_181_0"), 1);
    EXPECT_EQ(blank.GetNextMission().StationList.size(), 0u);
    EXPECT_FALSE(Prefs::HasKey("MISSION_181_actual_mission_number"));

    ASSERT_EQ(missing.missions.size(), 10u);
    EXPECT_EQ(missing.missions[3].MissionNumber, 4);
    EXPECT_TRUE(missing.missions[3].StationList.empty());
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "TrainConfig LT50: mission file Missions/LT50/3 not found"));
}

TEST_F(TrainConfigTest, MissionCountFollowsTheDifficulty) {
    EXPECT_EQ(TrainConfig::MissionCount(TrainDifficulty::easy), 10);
    EXPECT_EQ(TrainConfig::MissionCount(TrainDifficulty::medium), 20);
    EXPECT_EQ(TrainConfig::MissionCount(TrainDifficulty::hard), 30);
    EXPECT_EQ(TrainConfig::MissionCount(static_cast<TrainDifficulty>(3)), 0);
    EXPECT_EQ(TrainConfig::MissionCount(static_cast<TrainDifficulty>(-1)), 0);
}

}  // namespace
}  // namespace ringline::test
