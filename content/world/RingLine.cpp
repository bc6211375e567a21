#include "content/world/RingLine.h"

#include <array>
#include <cmath>

#include "engine/core/Log.h"
#include "game/session/Stations.h"

namespace content {

namespace {

// One curve of the line: where it starts, radius, turn (positive right), spiral length, cant on the arc.
struct CurveDesign {
    float start;
    float radius;
    float angle;
    float spiral;
    float cant;
};

// Laid out so every platform stands on straight level track and the line fits the map pictures: the
// north side (Station01 to Station04) heads east, the long tunnel turns south through the eastern hills,
// the short tunnel turns west at the south-east corner, the bridge crosses the river in the south-west.
constexpr std::array<CurveDesign, 8> CURVES = {{
    {117, 450, 31.0f, 50, 0.10f},
    {1337, 350, 95.5f, 80, 0.13f},
    {2568, 600, -10.0f, 50, 0.06f},
    {2953, 350, 90.5f, 70, 0.13f},
    {4124, 590, 34.0f, 60, 0.08f},
    {4773, 300, 34.0f, 60, 0.15f},
    {5627, 310, 39.5f, 60, 0.15f},
    {6094, 350, 45.5f, 60, 0.13f},
}};
// The curves shifted along the line to make the ring meet itself exactly.
constexpr std::size_t CLOSING_A = 1, CLOSING_B = 3;

struct GradeDesign {
    float from, to, grade;
};
// Climbs and descents between the platforms; the last descent is sized so the ring closes in height.
constexpr float TRANSITION = 60.0f;
constexpr std::array<GradeDesign, 3> GRADES = {{
    {1400, 2010, 0.015f},
    {3050, 3500, -0.010f},
    {5650, 5830, -0.012f},
}};
constexpr float CLOSING_DESCENT_FROM = 130.0f;
constexpr float CLOSING_DESCENT_GRADE = -0.01f;

constexpr engine::Vec3 START{-146.0f, RingLine::RAIL_HEIGHT, 1112.0f};
constexpr float START_HEADING = 90.0f;  // east

std::shared_ptr<TrackSpline> Plan(const std::array<float, CURVES.size()>& starts, float length) {
    auto spline = std::make_shared<TrackSpline>(START, START_HEADING);
    float at = 0;
    for (std::size_t i = 0; i < CURVES.size(); ++i) {
        const CurveDesign& c = CURVES[i];
        spline->AddStraight(starts[i] - at);
        spline->AddCurve(c.radius, c.angle, c.spiral, c.cant);
        at = spline->Length();
    }
    spline->AddStraight(length - at);
    return spline;
}

}  // namespace

float RingLine::NominalLength() {
    float units = 0;
    for (int k = 0; k < ringline::Stations::COUNT; ++k) units += ringline::Stations::DistanceValue(k);
    return units * METRES_PER_UNIT;
}

float RingLine::StationDistance(int station) {
    float units = 0;
    for (int k = 0; k < station && k < ringline::Stations::COUNT; ++k)
        units += ringline::Stations::DistanceValue(k);
    return units * METRES_PER_UNIT;
}

std::shared_ptr<TrackSpline> RingLine::MakeSpline() {
    const float length = NominalLength();
    std::array<float, CURVES.size()> starts{};
    for (std::size_t i = 0; i < CURVES.size(); ++i) starts[i] = CURVES[i].start;

    // Straights move the end linearly, so two probes give the shifts of two curves that close the gap.
    auto gap = [&](const std::array<float, CURVES.size()>& s) {
        const engine::Vec3 end = Plan(s, length)->PointAt(length);
        return engine::Vec2(end.x - START.x, end.z - START.z);
    };
    const engine::Vec2 g0 = gap(starts);
    auto probe = [&](std::size_t i) {
        auto s = starts;
        s[i] += 1.0f;
        return gap(s) - g0;
    };
    const engine::Vec2 a = probe(CLOSING_A), b = probe(CLOSING_B);
    const float det = a.x * b.y - a.y * b.x;
    starts[CLOSING_A] += (-g0.x * b.y + g0.y * b.x) / det;
    starts[CLOSING_B] += (-a.x * g0.y + a.y * g0.x) / det;

    auto spline = Plan(starts, length);
    float rise = 0;
    for (const GradeDesign& g : GRADES) rise += g.grade * (g.to - g.from);
    spline->AddGradeChange(CLOSING_DESCENT_FROM, CLOSING_DESCENT_GRADE, TRANSITION);
    spline->AddGradeChange(CLOSING_DESCENT_FROM + rise / -CLOSING_DESCENT_GRADE, 0.0f, TRANSITION);
    for (const GradeDesign& g : GRADES) {
        spline->AddGradeChange(g.from, g.grade, TRANSITION);
        spline->AddGradeChange(g.to, 0.0f, TRANSITION);
    }
    if (!spline->Close(0.05f)) engine::Log::Error("RingLine: the ring does not close");
    return spline;
}

}  // namespace content
