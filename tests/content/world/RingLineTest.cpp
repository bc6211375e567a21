#include <gtest/gtest.h>

#include <cmath>

#include "content/world/RingLine.h"
#include "game/session/Stations.h"

namespace content::test {
namespace {

using engine::Math;

class RingLineTest : public ::testing::Test {
  protected:
    std::shared_ptr<TrackSpline> line = RingLine::MakeSpline();
};

TEST_F(RingLineTest, IsAClosedRingWhoseStationGapsFollowTheDistanceValues) {
    ASSERT_TRUE(line->IsClosed());
    EXPECT_NEAR(line->Length(), 261 * 25.0f, 0.5f);
    for (int k = 0; k < ringline::Stations::COUNT; ++k) {
        SCOPED_TRACE(k);
        const float from = RingLine::StationDistance(k);
        const float to = k + 1 < ringline::Stations::COUNT ? RingLine::StationDistance(k + 1) : line->Length();
        EXPECT_NEAR(to - from, ringline::Stations::DistanceValue(k) * RingLine::METRES_PER_UNIT, 0.5f);
    }
}

TEST_F(RingLineTest, EveryPlatformIsStraightLevelAndUncanted) {
    for (int k = 0; k < ringline::Stations::COUNT; ++k) {
        const float centre = RingLine::StationDistance(k);
        for (float d = -0.5f * RingLine::PLATFORM_LENGTH; d <= 0.5f * RingLine::PLATFORM_LENGTH; d += 5) {
            SCOPED_TRACE(testing::Message() << "station " << k << " at " << d);
            EXPECT_EQ(line->CurvatureAt(centre + d), 0.0f);
            EXPECT_NEAR(line->GradeAt(centre + d), 0.0f, 1e-6f);
            EXPECT_EQ(line->CantAt(centre + d), 0.0f);
        }
    }
}

TEST_F(RingLineTest, CurvesStayWideAndCantedWithCurvatureAndCantContinuous) {
    float sharpest = 0, maxGrade = 0;
    float previousK = line->CurvatureAt(0), previousCant = line->CantAt(0);
    for (float s = 0.5f; s <= line->Length(); s += 0.5f) {
        const float k = line->CurvatureAt(s), cant = line->CantAt(s);
        sharpest = std::max(sharpest, std::fabs(k));
        maxGrade = std::max(maxGrade, std::fabs(line->GradeAt(s)));
        // Spirals: no step in curvature or cant anywhere along the line.
        ASSERT_LT(std::fabs(k - previousK), 1e-4f) << s;
        ASSERT_LT(std::fabs(cant - previousCant), 0.002f) << s;
        // Cant only where the line curves, never more than the 1.5 m rail span can carry.
        if (k == 0) {
            ASSERT_EQ(cant, 0.0f) << s;
        }
        ASSERT_LE(cant, 0.15f + 1e-6f);
        previousK = k, previousCant = cant;
    }
    EXPECT_LE(sharpest, 1 / 300.0f + 1e-6f);
    EXPECT_GT(sharpest, 1 / 400.0f);
    EXPECT_LE(maxGrade, 0.015f + 1e-6f);
    // At line speed on the sharpest curve the balance of cant and overturning leaves a margin
    // (centre of mass 1.3 m above the rail, gauge 1.435 m).
    const float v = RingLine::LINE_SPEED_KMH / 3.6f;
    const float roll = std::asin(0.15f / TrackSpline::RAIL_SPAN);
    const float lateral = v * v * sharpest * std::cos(roll) - 9.81f * std::sin(roll);
    const float vertical = 9.81f * std::cos(roll) + v * v * sharpest * std::sin(roll);
    EXPECT_LT(lateral / vertical, 0.5f * (0.7175f / 1.3f));
}

TEST_F(RingLineTest, FitsBothMapPictures) {
    // The pause map covers 2500 units round (208, 48); the scrolling map's texture covers 2500 units
    // round (-118, -280) shifted by half its window (1250 units per unit of window size).
    const engine::Vec2 scrolling =
        engine::Vec2(-118, -280) + 1250.0f * engine::Vec2(RingLine::SCROLLING_MAP_WINDOW);
    for (float s = 0; s < line->Length(); s += 10) {
        const engine::Vec3 p = line->PointAt(s);
        for (engine::Vec2 centre : {engine::Vec2(208, 48), scrolling}) {
            ASSERT_LT(std::fabs(p.x - centre.x), 1250 - 15) << s;
            ASSERT_LT(std::fabs(p.z - centre.y), 1250 - 15) << s;
        }
    }
}

}  // namespace
}  // namespace content::test
