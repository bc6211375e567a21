// The line a track follows, with distance, heading, grade, curvature and height at any point.
// Rail guides hold vehicles on it; content builds the rails along it.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/GuidePath.h"

namespace content {

using engine::GuideFrame;
using engine::Vec3;

// Straights, circular arcs and transition spirals (curvature changing linearly with distance) in plan,
// joined tangent to tangent; a height profile of constant grades joined by parabolic vertical curves;
// cant (the outer rail raised) that ramps along the spirals. Distances are measured in plan from the
// start.
class TrackSpline final : public engine::GuidePath {
  public:
    // Rail height at the start, heading in degrees (0 along +Z, positive turning towards +X).
    TrackSpline(Vec3 start, float headingDegrees);

    // Each returns false (with an error logged) and changes nothing when its numbers make no sense.
    bool AddStraight(float length);
    // Positive angles turn right. The cant (outer rail above inner, metres) stays as the line left it
    // unless given.
    bool AddArc(float radius, float angleDegrees);
    bool AddArc(float radius, float angleDegrees, float cant);
    // The curvature changes linearly from where the line is to 1 / endRadius (signed: positive turns
    // right, 0 for straight ahead) and the cant ramps to endCant (metres, never negative).
    bool AddSpiral(float length, float endSignedRadius, float endCant);
    // A whole curve as practice builds it: a spiral in, the arc, a spiral out back to straight ahead,
    // turning angleDegrees in total (positive right) with the cant on the arc. The line must be
    // straight where it starts.
    bool AddCurve(float radius, float angleDegrees, float spiralLength, float cant);
    // From distance `at` the grade (rise over run) becomes `grade`; the change runs over a vertical
    // curve of `transition` metres centred on `at`. Changes come in order and must not overlap.
    bool AddGradeChange(float at, float grade, float transition);
    // Makes the line a loop; false when its end does not meet its start in place, heading and height.
    bool Close(float tolerance = 0.01f);

    float Length() const override { return total; }
    bool IsClosed() const override { return closed; }
    // Distances wrap on a loop and clamp to the ends otherwise.
    float Wrap(float distance) const;
    Vec3 PointAt(float distance) const;
    float HeadingAt(float distance) const;  // degrees
    float GradeAt(float distance) const;
    float CurvatureAt(float distance) const;  // 1/m, positive turning right
    float HeightAt(float distance) const;
    // Height of the outer rail above the inner one, metres (0 on straight track).
    float CantAt(float distance) const;
    // The track's roll from cant, degrees, positive banking to the right (into a right curve).
    float CantAngleAt(float distance) const;
    // The frame without the cant's roll: lateral stays horizontal (formation, ground, structures).
    GuideFrame LevelFrameAt(float distance) const;
    GuideFrame FrameAt(float distance) const override;
    GuideFrame Project(Vec3 worldPoint, float hint) const override;
    std::size_t segmentCount() const { return segments.size(); }

    // Across the rail heads the cant is measured over.
    static constexpr float RAIL_SPAN = 1.5f;

  private:
    struct Segment {
        float start;  // distance at its start
        float length;
        float x, z;     // plan position at its start
        float heading;  // radians at its start
        float curvature;      // at its start
        float curvatureRate;  // per metre; 0 but on spirals
        float cant;           // at its start
        float cantRate;
        // Spirals: plan positions every SPIRAL_STEP metres from the start, so a point needs one short
        // integration.
        std::vector<float> sampleX, sampleZ;
    };
    struct GradeBreak {
        float at;
        float grade;
        float height;
    };
    struct PlanPoint {
        float x, z, heading, curvature;
    };

    PlanPoint Plan(const Segment& seg, float local) const;
    PlanPoint End() const;
    void Push(Segment seg);
    GuideFrame Frame(float distance, bool withCant) const;
    std::size_t SegmentAt(float distance) const;
    // Closest point of one segment: local distance and squared plan distance.
    void ProjectOnto(const Segment& seg, float px, float pz, float& local, float& dist2) const;
    void Rebuild();

    Vec3 origin;
    float startHeading;
    std::vector<Segment> segments;
    struct GradeChange {
        float at, grade, transition;
    };
    std::vector<GradeChange> changes;
    std::vector<GradeBreak> breaks;  // corners of the piecewise linear grade
    float total = 0;
    bool closed = false;
};

}  // namespace content
