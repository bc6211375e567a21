#include <gtest/gtest.h>

#include "game/session/MissionConfig.h"
#include "game/session/MissionFile.h"

namespace ringline::test {
namespace {

MissionConfig Mission(std::vector<std::int32_t> stations, std::vector<bool> stops, bool inverted,
                      int distance) {
    MissionConfig m;
    m.StationList = std::move(stations);
    m.StationEnabled = std::move(stops);
    m.IsInverted = inverted;
    m.TotalDistance = distance;
    return m;
}

TEST(MissionFileTest, ComposesTheFiveLinesWithLfOnlyAndNoFinalNewline) {
    EXPECT_EQ(
        MissionFile::Compose(Mission({4, 5, 6}, {true, false, true}, false, 74)),
        "StationsCount,3\nTotalDistance,74\nStationsList,4,5,6,\nStationsEnabled,1,0,1,\nInvertedTrack,0,");
    EXPECT_EQ(
        MissionFile::Compose(Mission({6, 5, 4}, {true, false, true}, true, 74)),
        "StationsCount,3\nTotalDistance,74\nStationsList,6,5,4,\nStationsEnabled,1,0,1,\nInvertedTrack,1,");
    EXPECT_EQ(MissionFile::Compose(Mission({10, 11, 0, 1}, {true, true, true, true}, false, 79)),
              "StationsCount,4\nTotalDistance,79\nStationsList,10,11,0,1,\nStationsEnabled,1,1,1,1,"
              "\nInvertedTrack,0,");
}

TEST(MissionFileTest, ReadsStationsFlagsAndDirectionButNotTheDistance) {
    const MissionConfig m = MissionFile::Parse(
        "StationsCount,3\nTotalDistance,74\nStationsList,4,5,6,\nStationsEnabled,1,0,1,\nInvertedTrack,1,",
        7);
    EXPECT_EQ(m.StationList, (std::vector<std::int32_t>{4, 5, 6}));
    EXPECT_EQ(m.StationEnabled, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(m.IsInverted);
    EXPECT_EQ(m.StationCount, 3);
    EXPECT_EQ(m.TotalDistance, 0);
    EXPECT_EQ(m.MissionNumber, 7);
}

TEST(MissionFileTest, ReadingWhatWasComposedGivesTheSameRoute) {
    const MissionConfig written = Mission({10, 11, 0, 1, 2}, {true, false, true, false, true}, true, 100);
    const MissionConfig read = MissionFile::Parse(MissionFile::Compose(written), 1);
    EXPECT_EQ(read.StationList, written.StationList);
    EXPECT_EQ(read.StationEnabled, written.StationEnabled);
    EXPECT_EQ(read.IsInverted, written.IsInverted);
    EXPECT_EQ(read.StationCount, 5);
}

TEST(MissionFileTest, CrLfLineEndsAddAStationZeroAndAStop) {
    const MissionConfig m = MissionFile::Parse(
        "StationsCount,3\r\nTotalDistance,74\r\nStationsList,4,5,6,\r\nStationsEnabled,1,0,1,"
        "\r\nInvertedTrack,0,\r\n",
        1);
    EXPECT_EQ(m.StationList, (std::vector<std::int32_t>{4, 5, 6, 0}));
    EXPECT_EQ(m.StationEnabled, (std::vector<bool>{true, false, true, true}));
    EXPECT_EQ(m.StationCount, 3);
    EXPECT_FALSE(m.IsInverted);
}

TEST(MissionFileTest, LenientFieldRules) {
    struct Case {
        const char* text;
        std::vector<std::int32_t> stations;
        std::vector<bool> stops;
        bool inverted;
        int count;
    };
    const Case cases[] = {
        // Fields that do not parse read as 0; a flag is true unless it is exactly "0".
        {"StationsCount,x\nT,0\nStationsList,4,x,,6,\nStationsEnabled,1,2,0,yes,\nInvertedTrack,0,",
         {4, 0, 0, 6},
         {true, true, false, true},
         false,
         0},
        // Out of the 32-bit range, a lone sign, and white space around digits.
        {"StationsCount,99999999999\nT,0\nStationsList,-,+3, 7 ,+-2,\nStationsEnabled,\nInvertedTrack,2,",
         {0, 3, 7, 0},
         {},
         true,
         0},
        // Blank ends around the whole text are stripped.
        {"\n ,StationsCount,2\nT,0\nStationsList,1,2,\nStationsEnabled,1,1,\nInvertedTrack,0,\n\n, ",
         {1, 2},
         {true, true},
         false,
         2},
        // Missing lines and fields keep their defaults.
        {"StationsCount", {}, {}, false, 0},
        {"", {}, {}, false, 0},
        {"StationsCount,2\nT\nStationsList,8,9,", {8, 9}, {}, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const MissionConfig m = MissionFile::Parse(c.text, 1);
        EXPECT_EQ(m.StationList, c.stations);
        EXPECT_EQ(m.StationEnabled, c.stops);
        EXPECT_EQ(m.IsInverted, c.inverted);
        EXPECT_EQ(m.StationCount, c.count);
    }
}

TEST(MissionFileTest, ReadRefusesWhatTheGameWouldIndexOutOfRangeAndNamesTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"StationsCount,2\nTotalDistance,0\nStationsList,4,12,\nStationsEnabled,1,1,\nInvertedTrack,0,",
         "line 3: station 12 is not one of 0 to 11"},
        {"StationsCount,2\nTotalDistance,0\nStationsList,-1,0,\nStationsEnabled,1,1,\nInvertedTrack,0,",
         "line 3: station -1 is not one of 0 to 11"},
        {"StationsCount,3\nTotalDistance,0\nStationsList,4,5,6,\nStationsEnabled,1,1,\nInvertedTrack,0,",
         "line 4: 2 stop flags for 3 stations"},
        {"StationsCount,1\nTotalDistance,0\nStationsList,4,\nStationsEnabled,1,\nInvertedTrack,0,",
         "line 3: 1 stations, a mission needs at least two"},
        {"", "line 3: 0 stations, a mission needs at least two"},
        // Blank lines before the first are lines of the file too.
        {"\n\nStationsCount,2\nTotalDistance,0\nStationsList,4,99,\nStationsEnabled,1,1,\nInvertedTrack,0,",
         "line 5: station 99 is not one of 0 to 11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(MissionFile::Read(c.text, 1, error).has_value());
        EXPECT_EQ(error, c.error);
    }

    std::string error;
    const std::string good = MissionFile::Compose(Mission({11, 0}, {true, true}, true, 43));
    const auto read = MissionFile::Read(good, 7, error);
    ASSERT_TRUE(read.has_value()) << error;
    EXPECT_EQ(*read, MissionFile::Parse(good, 7));

    // Past the size limit nothing is parsed, whatever the text holds.
    std::string big = good;
    big.resize(MissionFile::MAX_BYTES + 1, ' ');
    EXPECT_FALSE(MissionFile::Read(big, 1, error).has_value());
    EXPECT_EQ(error, "65537 bytes, more than 65536");
    big.resize(MissionFile::MAX_BYTES);
    EXPECT_TRUE(MissionFile::Read(big, 1, error).has_value()) << error;
}

TEST(MissionConfigTest, CompareToOrdersByStationCountThenDistanceAndNeverAnswersEqual) {
    const MissionConfig short1 = Mission({1, 2}, {true, true}, false, 27);
    const MissionConfig short2 = Mission({3, 4}, {true, true}, false, 65);
    const MissionConfig longer = Mission({1, 2, 3}, {true, true, true}, false, 10);
    EXPECT_EQ(short1.CompareTo(short2), -1);
    EXPECT_EQ(short2.CompareTo(short1), 1);
    EXPECT_EQ(short2.CompareTo(longer), -1);
    EXPECT_EQ(longer.CompareTo(short1), 1);
    const MissionConfig twin = Mission({5, 6}, {true, false}, true, 27);
    EXPECT_EQ(short1.CompareTo(twin), 1);
    EXPECT_EQ(twin.CompareTo(short1), 1);
    EXPECT_FALSE(MissionConfig::Precedes(short1, twin));
    EXPECT_FALSE(MissionConfig::Precedes(twin, short1));
}

}  // namespace
}  // namespace ringline::test
