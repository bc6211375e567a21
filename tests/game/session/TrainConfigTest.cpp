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

TEST_F(TrainConfigTest, BlankNameLoadsNothingAndAMissingFileRefusesTheEntry) {
    TrainConfig& blank = Entry("181");
    blank.trainName = " \t";
    WriteMissions("LT50", 10);
    std::filesystem::remove(root / "resources/Missions/LT50/3.txt");
    TrainConfig& missing = Entry("LT50");
    world.Step(0.02f);

    EXPECT_TRUE(blank.missions.empty());
    EXPECT_FALSE(blank.HasMissions());
    EXPECT_EQ(Prefs::GetInt("MISSION_181_0"), 1);
    EXPECT_EQ(blank.GetNextMission().StationList.size(), 0u);
    EXPECT_FALSE(Prefs::HasKey("MISSION_181_actual_mission_number"));

    EXPECT_FALSE(missing.HasMissions());
    EXPECT_TRUE(missing.GetActualMission().StationList.empty());
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error,
                     "TrainConfig LT50: mission file Missions/LT50/3 not found; the locomotive has no "
                     "missions"));
}

TEST_F(TrainConfigTest, AMalformedOrOversizedFileRefusesTheEntryWithTheFileAndLine) {
    struct Case {
        const char* entry;
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"LS08",
         "StationsCount,2\nTotalDistance,0\nStationsList,3,40,\nStationsEnabled,1,1,\nInvertedTrack,0,",
         "TrainConfig LS08: mission file Missions/LS08/6 refused (line 3: station 40 is not one of 0 to 11); "
         "the locomotive has no missions"},
        {"VIS", "StationsCount,2\nTotalDistance,0\nStationsList,3,4,\nStationsEnabled,1,\nInvertedTrack,0,",
         "TrainConfig VIS: mission file Missions/VIS/6 refused (line 4: 1 stop flags for 2 stations); the "
         "locomotive has no missions"},
        {"LK06A", std::string(MissionFile::MAX_BYTES + 1, '7'),
         "TrainConfig LK06A: mission file Missions/LK06A/6 refused (65537 bytes, more than 65536); the "
         "locomotive has no missions"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        WriteMissions(c.entry, 10);
        WriteResource(std::string("Missions/") + c.entry + "/6.txt", c.text);
        TrainConfig& train = Entry(c.entry);
        log.Clear();
        world.Step(0.02f);
        EXPECT_FALSE(train.HasMissions());
        EXPECT_EQ(log.Lines(engine::LogLevel::Error), std::vector<std::string>{c.error});
        // Nothing that indexes a mission can reach past the refused set.
        EXPECT_TRUE(train.GetNextMission().StationList.empty());
        EXPECT_TRUE(train.GetActualMission().StationEnabled.empty());
    }
}

TEST_F(TrainConfigTest, MissionsComeFromTheEntryNameAndTheRunRecordIsFlushed) {
    // The display name may differ from the entry's object name; the resource folder follows the latter.
    WriteMissions("LK06A", 10);
    TrainConfig& train = Entry("LK06A");
    train.trainName = "LK06";
    world.Step(0.02f);
    ASSERT_TRUE(train.HasMissions());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);

    train.GetNextMission();
    train.StartActualMission();
    ReopenPrefs();
    EXPECT_EQ(Prefs::GetString(TrainConfig::ACTUAL_TRAIN_NAME), "LK06A");
    EXPECT_EQ(Prefs::GetInt(TrainConfig::ACTUAL_MISSION_NUMBER), 1);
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
