#include <gtest/gtest.h>

#include "content/track/TestLoop.h"
#include "content/track/TrackSpline.h"
#include "engine/core/Log.h"

namespace content::test {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::Math;

void ExpectNear(Vec3 a, Vec3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(TrackSplineTest, TheTestLoopHasItsShapeAndProfile) {
    auto loop = TestLoop::MakeSpline();
    ASSERT_TRUE(loop->IsClosed());
    EXPECT_NEAR(loop->Length(), 2 * 700 + 2 * Math::PI * 250, 1e-2f);
    struct Station {
        float distance;
        Vec3 point;
        float heading, curvature, grade;
    };
    const float quarter = 0.5f * Math::PI * 250;
    for (Station s :
         {Station{0, {0, 0.5f, 0}, 0, 0, 0},
          Station{100, {0, 0.625f, 100}, 0, 0, 0.01f},  // half way up the vertical curve
          Station{300, {0, 4.5f, 300}, 0, 0, 0.02f}, Station{700, {0, 8.5f, 700}, 0, 1 / 250.0f, 0},
          Station{700 + quarter, {250, 8.5f, 950}, 90, 1 / 250.0f, 0},
          Station{TestLoop::SecondStraight() + 300, {500, 4.5f, 400}, 180, 0, -0.02f},
          Station{TestLoop::SecondCurve() + quarter, {250, 0.5f, -250}, 270, 1 / 250.0f, 0}}) {
        SCOPED_TRACE(s.distance);
        ExpectNear(loop->PointAt(s.distance), s.point, 2e-3f);
        EXPECT_NEAR(Math::DeltaAngle(loop->HeadingAt(s.distance), s.heading), 0, 1e-2f);
        EXPECT_NEAR(loop->CurvatureAt(s.distance), s.curvature, 1e-7f);
        EXPECT_NEAR(loop->GradeAt(s.distance), s.grade, 1e-6f);
    }
    // A loop wraps: one length on is the same place.
    ExpectNear(loop->PointAt(loop->Length() + 300), loop->PointAt(300), 1e-2f);
    EXPECT_NEAR(loop->HeightAt(-1), loop->HeightAt(loop->Length() - 1), 1e-4f);
}

TEST(TrackSplineTest, FramesAreOrthonormalWithTheLateralAxisToTheRight) {
    auto loop = TestLoop::MakeSpline();
    for (float s : {0.0f, 300.0f, 900.0f, 1700.0f, 2500.0f}) {
        const engine::GuideFrame f = loop->FrameAt(s);
        EXPECT_NEAR(glm::length(f.tangent), 1, 1e-5f);
        EXPECT_NEAR(glm::dot(f.tangent, f.lateral), 0, 1e-5f);
        EXPECT_NEAR(glm::dot(f.up, f.lateral), 0, 1e-5f);
        EXPECT_EQ(f.lateral.y, 0.0f);
        EXPECT_GT(f.up.y, 0.99f);
        // Walking forward, a right turn heads towards the lateral side.
        if (f.curvature > 0) {
            EXPECT_GT(glm::dot(loop->PointAt(s + 20) - f.point, f.lateral), 0.5f);
        }
    }
}

TEST(TrackSplineTest, ProjectsPointsOntoTheNearestPlaceWithOrWithoutAHint) {
    auto loop = TestLoop::MakeSpline();
    for (float s : {10.0f, 690.0f, 900.0f, 1600.0f, 2400.0f, loop->Length() - 1}) {
        SCOPED_TRACE(s);
        const engine::GuideFrame f = loop->FrameAt(s);
        const Vec3 beside = f.point + f.lateral * 0.3f + Vec3(0, 1.2f, 0);
        for (float hint : {-1.0f, s - 5, s + 5}) {
            const engine::GuideFrame p = loop->Project(beside, hint);
            EXPECT_NEAR(p.distance, s, 2e-3f);
            EXPECT_NEAR(glm::dot(beside - p.point, p.lateral), 0.3f, 1e-4f);
        }
    }
    // A stale hint far away still finds the right place.
    EXPECT_NEAR(loop->Project(loop->PointAt(1600), 100).distance, 1600, 2e-3f);
}

TEST(TrackSplineTest, AnOpenLineClampsAtItsEnds) {
    TrackSpline line(Vec3(10, 2, 0), 90);  // heading +X
    ASSERT_TRUE(line.AddStraight(100));
    ASSERT_TRUE(line.AddArc(50, -90));  // turning left, to +Z
    EXPECT_FALSE(line.IsClosed());
    ExpectNear(line.PointAt(-20), Vec3(10, 2, 0), 1e-4f);
    ExpectNear(line.PointAt(1e4f), Vec3(160, 2, 50), 1e-3f);
    EXPECT_NEAR(Math::DeltaAngle(line.HeadingAt(line.Length()), 0), 0, 1e-2f);
    EXPECT_NEAR(line.CurvatureAt(120), -1 / 50.0f, 1e-7f);
    EXPECT_NEAR(line.Project(Vec3(0, 0, 0), -1).distance, 0, 1e-4f);
}

TEST(TrackSplineTest, BadPiecesAreRefusedWithAnErrorAndChangeNothing) {
    LogCapture log;
    TrackSpline line(Vec3(0), 0);
    EXPECT_FALSE(line.AddStraight(-5));
    EXPECT_FALSE(line.AddStraight(std::nanf("")));
    EXPECT_FALSE(line.AddArc(0, 90));
    EXPECT_FALSE(line.AddArc(100, 0));
    EXPECT_FALSE(line.AddArc(100, 400));
    EXPECT_EQ(line.segmentCount(), 0u);
    EXPECT_FALSE(line.Close());
    ASSERT_TRUE(line.AddStraight(100));
    ASSERT_TRUE(line.AddGradeChange(50, 0.01f, 20));
    EXPECT_FALSE(line.AddGradeChange(55, 0.0f, 20));  // overlaps the previous change
    EXPECT_FALSE(line.AddGradeChange(5, 0.0f, 20));   // starts before 0
    EXPECT_FALSE(line.Close());
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "TrackSpline: a straight needs a positive length, got -5.000000"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "TrackSpline: grade changes must come in order without overlapping"));
    const auto errors = log.Lines(LogLevel::Error);
    EXPECT_EQ(errors.size(), 9u);
    EXPECT_EQ(errors.back().rfind(
                  "TrackSpline: the line does not close: its end is 100.000000 m from its start", 0),
              0u);
}

}  // namespace
}  // namespace content::test
