#include <gtest/gtest.h>

#include <set>

#include "engine/core/GameObject.h"
#include "game/session/Stations.h"
#include "game/session/TrainConfig.h"
#include "game/session/TrainRoster.h"
#include "tests/game/session/SessionFixture.h"

namespace ringline::test {
namespace {

class ShippedMissionsTest : public SessionFixture {
  protected:
    void SetUp() override {
        SessionFixture::SetUp();
        engine::Resources::SetRoot(RINGLINE_RESOURCES_DIR);
    }
};

int RouteDistance(const MissionConfig& m) {
    int total = 0;
    for (int s : m.StationList) total += Stations::DistanceValue(s);
    return total;
}

TEST_F(ShippedMissionsTest, EveryEntryLoadsAWellFormedSortedSet) {
    std::vector<TrainConfig*> trains;
    for (const auto& entry : TrainRoster::Entries()) {
        auto* train = engine::GameObject::Create(std::string(entry.name))->AddComponent<TrainConfig>();
        TrainRoster::Configure(entry, *train);
        trains.push_back(train);
    }
    world.Step(0.02f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);

    ASSERT_EQ(trains.size(), 10u);
    for (TrainConfig* train : trains) {
        SCOPED_TRACE(train->name());
        ASSERT_EQ(static_cast<int>(train->missions.size()),
                  TrainConfig::MissionCount(train->trainDifficulty));
        std::set<std::pair<std::size_t, int>> routes;
        for (std::size_t i = 0; i < train->missions.size(); ++i) {
            const MissionConfig& m = train->missions[i];
            const std::size_t n = m.StationList.size();
            ASSERT_GE(n, 2u);
            ASSERT_LE(n, 7u);
            EXPECT_EQ(m.StationCount, static_cast<int>(n));
            EXPECT_EQ(m.TotalDistance, 0);
            ASSERT_EQ(m.StationEnabled.size(), n);
            EXPECT_TRUE(m.StationEnabled.front() && m.StationEnabled.back());
            // Consecutive stations around the ring, against the ring when inverted.
            for (std::size_t k = 1; k < n; ++k) {
                const int from = m.IsInverted ? m.StationList[k] : m.StationList[k - 1];
                const int to = m.IsInverted ? m.StationList[k - 1] : m.StationList[k];
                EXPECT_EQ(to, Stations::Next(from)) << "mission " << i;
            }
            const int start = m.IsInverted ? m.StationList.back() : m.StationList.front();
            EXPECT_TRUE(routes.insert({n, start}).second) << "mission " << i << " repeats a route";
            if (i > 0) {
                const MissionConfig& prev = train->missions[i - 1];
                EXPECT_TRUE(prev.StationList.size() < n ||
                            (prev.StationList.size() == n && RouteDistance(prev) <= RouteDistance(m)))
                    << "mission " << i << " is out of order";
            }
        }
    }
    EXPECT_EQ(TrainRoster::Find(TrainRoster::DEFAULT_ENTRY)->difficulty, TrainDifficulty::easy);
}

}  // namespace
}  // namespace ringline::test
