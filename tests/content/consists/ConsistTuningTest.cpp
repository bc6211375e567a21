#include <gtest/gtest.h>

#include <cstdio>

#include "content/consists/ConsistDesign.h"
#include "engine/physics/WheelContact.h"
#include "tests/content/consists/ConsistRig.h"

namespace content::test {
namespace {

using namespace engine;

// How far ahead of a platform a driver starts braking from top speed.
constexpr float PLATFORM_APPROACH = 1200.0f;
// Full throttle from a standstill reaches 95 % of the top speed within this time.
constexpr float PLAUSIBLE_ACCELERATION_TIME = 240.0f;
// The line's tightest curves.
constexpr float LINE_MIN_RADIUS = 300.0f;

std::vector<const ConsistDesign*> Designs() {
    std::vector<const ConsistDesign*> out;
    for (const auto& d : ConsistDesign::All()) out.push_back(&d);
    return out;
}

std::string Name(const ::testing::TestParamInfo<const ConsistDesign*>& info) { return info.param->name.substr(7); }

class ConsistTuningTest : public ::testing::TestWithParam<const ConsistDesign*> {};

TEST_P(ConsistTuningTest, ReachesTopSpeedInAPlausibleTimeAndStopsWithinAPlatformApproach) {
    const ConsistDesign& d = *GetParam();
    const float top = d.drive.maxSpeed / 3.6f;
    ConsistRig rig;
    rig.UseStraight(16000);
    rig.Spawn(d.name, 200);
    rig.ReleaseSafeBrake();
    rig.Controls(1, 0);
    float t = 0;
    while (rig.speed() < 0.95f * top && t < PLAUSIBLE_ACCELERATION_TIME + 60) {
        rig.Run(1);
        t += 1;
    }
    std::printf("%-20s 0 to 95%% of %3.0f km/h in %5.0f s", d.name.c_str(), d.drive.maxSpeed, t);
    EXPECT_LE(t, PLAUSIBLE_ACCELERATION_TIME);
    EXPECT_GE(t, 20.0f) << "a train does not sprint";
    // It settles at its top speed rather than running away.
    rig.Run(60);
    EXPECT_LT(rig.speed(), 1.06f * top);
    rig.SetSpeed(top);
    rig.Controls(0, 1);
    const float from = rig.along();
    float stopTime = 0;
    while (rig.speed() > 0.03f && stopTime < 300) {
        rig.Run(0.2f);
        stopTime += 0.2f;
    }
    const float distance = rig.along() - from;
    std::printf(", full service brake from top speed stops in %4.0f m (%.2f m/s2)\n", distance,
                top * top / (2 * distance));
    EXPECT_LT(rig.speed(), 0.03f);
    EXPECT_LE(distance, PLATFORM_APPROACH);
    EXPECT_TRUE(rig.allGuided());
}

TEST_P(ConsistTuningTest, TheSafeBrakeHoldsTheTrainOnTheSteepestGrade) {
    const ConsistDesign& d = *GetParam();
    ConsistRig rig;
    rig.UseStraight(2000, 0.02f);
    // The whole train on the 2 % climb, facing uphill, so it would roll back.
    rig.Spawn(d.name, 1000);
    ASSERT_TRUE(rig.loco->safeBrakeIsOn);
    const float start = rig.along();
    rig.Run(20);
    EXPECT_NEAR(rig.along(), start, 0.05f);
    EXPECT_LT(rig.speed(), 0.01f);
}

TEST_P(ConsistTuningTest, StaysOnTheRailsAtTopSpeedOnTheLinesTightestCurve) {
    const ConsistDesign& d = *GetParam();
    std::printf("%-20s needs R >= %4.0f m at %3.0f km/h (centre of mass %.2f m)\n", d.name.c_str(),
                d.MinimumCurveRadius(), d.drive.maxSpeed, d.highestCenterOfMass());
    EXPECT_LE(d.MinimumCurveRadius(), LINE_MIN_RADIUS);
    ConsistRig rig;
    rig.UseCircle(LINE_MIN_RADIUS);
    rig.Spawn(d.name, 600);
    rig.ReleaseSafeBrake();
    rig.SetSpeed(d.drive.maxSpeed / 3.6f);
    // Half a lap, holding the speed with the throttle the drag needs.
    rig.Controls(1, 0);
    rig.Run(3.14159f * LINE_MIN_RADIUS / (d.drive.maxSpeed / 3.6f));
    EXPECT_TRUE(rig.allGuided());
    EXPECT_EQ(rig.bodyHits(), 0);
    EXPECT_GT(rig.speed(), 0.85f * d.drive.maxSpeed / 3.6f);
}

INSTANTIATE_TEST_SUITE_P(AllConsists, ConsistTuningTest, ::testing::ValuesIn(Designs()), Name);

}  // namespace
}  // namespace content::test
