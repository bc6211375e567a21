#include <gtest/gtest.h>

#include <cmath>

#include "content/track/TestLoop.h"
#include "content/track/TrackSpline.h"

namespace content::test {
namespace {

using engine::Math;

// A straight, a right curve with spirals and cant, and a straight back: an open line.
std::shared_ptr<TrackSpline> CurveLine() {
    auto line = std::make_shared<TrackSpline>(Vec3(0, 0, 0), 0.0f);
    line->AddStraight(100);
    line->AddCurve(400, 90, 80, 0.12f);
    line->AddStraight(100);
    return line;
}

TEST(TrackSplineSpiralTest, OnAClosedSplineANegativeDistanceWraps) {
    auto loop = TestLoop::MakeSpline();
    for (float d : {0.5f, 10.0f, 777.0f, loop->Length() - 1}) {
        SCOPED_TRACE(d);
        const Vec3 a = loop->PointAt(-d), b = loop->PointAt(loop->Length() - d);
        EXPECT_NEAR(glm::length(a - b), 0.0f, 1e-3f);
    }
}

TEST(TrackSplineSpiralTest, ACurveTurnsItsAngleWithCurvatureAndCantRampingAlongTheSpirals) {
    auto line = CurveLine();
    const float length = 100 + 400 * 0.5f * Math::PI + 80 + 100;
    EXPECT_NEAR(line->Length(), length, 1e-2f);
    EXPECT_NEAR(line->HeadingAt(line->Length()), 90, 1e-3f);
    struct Probe {
        float at, curvature, cant;
    };
    for (Probe p : {Probe{100, 0, 0}, Probe{140, 0.5f / 400, 0.06f}, Probe{180, 1 / 400.0f, 0.12f},
                    Probe{400, 1 / 400.0f, 0.12f}, Probe{length - 140, 0.5f / 400, 0.06f},
                    Probe{length - 100, 0, 0}}) {
        SCOPED_TRACE(p.at);
        EXPECT_NEAR(line->CurvatureAt(p.at), p.curvature, 1e-6f);
        EXPECT_NEAR(line->CantAt(p.at), p.cant, 1e-5f);
    }
    // A clothoid of length L into radius R is offset from the arc's tangent circle by L^2 / (24 R):
    // the curve ends R + shift to the right of the start line and R + shift beyond the start of the curve.
    const float shift = 80.0f * 80.0f / (24 * 400);
    const Vec3 end = line->PointAt(length - 100);
    const float tangent = 40 - 80.0f * 80 * 80 / (240 * 400 * 400);  // where the shifted circle's centre lies along
    EXPECT_NEAR(end.x, 400 + shift + tangent, 0.02f);
    EXPECT_NEAR(end.z, 100 + tangent + 400 + shift, 0.02f);
}

TEST(TrackSplineSpiralTest, SpiralPointsAreContinuousAndProjectBackOntoThemselves) {
    auto line = CurveLine();
    Vec3 previous = line->PointAt(100);
    for (float s = 100.05f; s < 190; s += 0.05f) {
        const Vec3 p = line->PointAt(s);
        ASSERT_NEAR(glm::length(p - previous), 0.05f, 1e-3f) << s;
        previous = p;
        const engine::GuideFrame f = line->FrameAt(s);
        for (float hint : {-1.0f, s - 5}) {
            const engine::GuideFrame back = line->Project(f.point + f.lateral * 1.2f, hint);
            ASSERT_NEAR(back.distance, s, 2e-3f) << s << " hint " << hint;
        }
    }
}

TEST(TrackSplineSpiralTest, CantBanksTheFrameIntoTheCurveButNotTheLevelFrame) {
    auto line = CurveLine();
    const engine::GuideFrame canted = line->FrameAt(400), level = line->LevelFrameAt(400);
    const float roll = std::asin(0.12f / TrackSpline::RAIL_SPAN);
    EXPECT_NEAR(line->CantAngleAt(400), roll * Math::Rad2Deg, 1e-3f);
    EXPECT_EQ(level.lateral.y, 0.0f);
    // A right curve: the outer (left) rail is high, so the lateral axis dips to the right.
    EXPECT_NEAR(canted.lateral.y, -std::sin(roll), 1e-4f);
    EXPECT_NEAR(glm::dot(canted.up, level.lateral), std::sin(roll), 1e-4f);
    EXPECT_NEAR(glm::dot(canted.up, canted.lateral), 0, 1e-5f);
    EXPECT_NEAR(glm::length(canted.up), 1, 1e-5f);
}

TEST(TrackSplineSpiralTest, CurvesThatCannotBeBuiltAreRefused) {
    auto line = CurveLine();
    const float length = line->Length();
    EXPECT_FALSE(line->AddCurve(400, 5, 80, 0.1f));     // the spirals alone turn more than that
    EXPECT_FALSE(line->AddCurve(400, 90, 80, 0.5f));    // more cant than rails can take
    EXPECT_FALSE(line->AddSpiral(50, 0, 0));            // already straight: nothing to change
    line->AddSpiral(50, 300, 0.1f);
    EXPECT_FALSE(line->AddCurve(400, 90, 80, 0.1f));    // a spiralled curve starts on straight track
    EXPECT_NEAR(line->Length(), length + 50, 1e-3f);
}

}  // namespace
}  // namespace content::test
