#include "content/track/TrackSpline.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace content {

namespace {
constexpr double TAU = 6.283185307179586;
// A hinted projection trusts the neighbouring segments when the point is this close to them.
constexpr float NEAR_ENOUGH = 20.0f;

double WrapAngle(double a) {
    a = std::fmod(a, TAU);
    return a < 0 ? a + TAU : a;
}
}  // namespace

TrackSpline::TrackSpline(Vec3 start, float headingDegrees)
    : origin(start), startHeading(headingDegrees * engine::Math::Deg2Rad) {
    Rebuild();
}

TrackSpline::PlanPoint TrackSpline::Plan(const Segment& seg, float local) const {
    const double u = local;
    const double h0 = seg.heading;
    if (seg.curvature == 0) {
        return {static_cast<float>(seg.x + std::sin(h0) * u), static_cast<float>(seg.z + std::cos(h0) * u),
                seg.heading, 0.0f};
    }
    const double k = seg.curvature;
    const double h = h0 + k * u;
    return {static_cast<float>(seg.x + (std::cos(h0) - std::cos(h)) / k),
            static_cast<float>(seg.z + (std::sin(h) - std::sin(h0)) / k), static_cast<float>(h),
            seg.curvature};
}

bool TrackSpline::AddStraight(float length) {
    if (closed || !(length > 0) || !std::isfinite(length)) {
        engine::Log::Error(closed ? "TrackSpline: the loop is closed; nothing can be added"
                                  : "TrackSpline: a straight needs a positive length, got " +
                                        std::to_string(length));
        return false;
    }
    PlanPoint end = segments.empty() ? PlanPoint{origin.x, origin.z, startHeading, 0}
                                     : Plan(segments.back(), segments.back().length);
    segments.push_back({total, length, end.x, end.z, end.heading, 0.0f});
    total += length;
    return true;
}

bool TrackSpline::AddArc(float radius, float angleDegrees) {
    if (closed || !(radius > 0) || !std::isfinite(radius) || angleDegrees == 0 ||
        !(std::fabs(angleDegrees) <= 360)) {
        engine::Log::Error(
            closed ? "TrackSpline: the loop is closed; nothing can be added"
                   : "TrackSpline: an arc needs a positive radius and an angle within ±360 degrees");
        return false;
    }
    PlanPoint end = segments.empty() ? PlanPoint{origin.x, origin.z, startHeading, 0}
                                     : Plan(segments.back(), segments.back().length);
    const float angle = angleDegrees * engine::Math::Deg2Rad;
    const float length = std::fabs(angle) * radius;
    segments.push_back({total, length, end.x, end.z, end.heading, (angle > 0 ? 1.0f : -1.0f) / radius});
    total += length;
    return true;
}

bool TrackSpline::AddGradeChange(float at, float grade, float transition) {
    if (closed && !(at + 0.5f * transition <= total)) {
        engine::Log::Error("TrackSpline: a grade change must lie on the loop");
        return false;
    }
    if (!std::isfinite(at) || !std::isfinite(grade) || !(transition >= 0) || std::fabs(grade) > 0.5f ||
        at - 0.5f * transition < 0) {
        engine::Log::Error(
            "TrackSpline: a grade change needs a place at or after the start, a grade within ±50 % "
            "and a transition of zero or more");
        return false;
    }
    if (!changes.empty()) {
        const GradeChange& last = changes.back();
        if (at - 0.5f * transition < last.at + 0.5f * last.transition) {
            engine::Log::Error("TrackSpline: grade changes must come in order without overlapping");
            return false;
        }
    }
    changes.push_back({at, grade, transition});
    Rebuild();
    return true;
}

bool TrackSpline::Close(float tolerance) {
    if (segments.empty()) {
        engine::Log::Error("TrackSpline: an empty line cannot be closed");
        return false;
    }
    const PlanPoint end = Plan(segments.back(), segments.back().length);
    const float gap = std::hypot(end.x - origin.x, end.z - origin.z);
    double turn = WrapAngle(end.heading - startHeading);
    turn = std::min(turn, TAU - turn);
    const float rise = HeightAt(total) - origin.y;
    const float grade = GradeAt(total);
    if (gap > tolerance || turn > 1e-3 || std::fabs(rise) > tolerance || std::fabs(grade) > 1e-6f) {
        engine::Log::Error("TrackSpline: the line does not close: its end is " + std::to_string(gap) +
                           " m from its start, " + std::to_string(turn * engine::Math::Rad2Deg) +
                           " degrees off, " + std::to_string(rise) + " m higher, at grade " +
                           std::to_string(grade));
        return false;
    }
    closed = true;
    return true;
}

void TrackSpline::Rebuild() {
    breaks.clear();
    double height = origin.y;
    double grade = 0;
    double at = 0;
    auto add = [&](double s, double g) {
        if (!breaks.empty()) {
            const GradeBreak& b = breaks.back();
            height += 0.5 * (b.grade + g) * (s - b.at);
        } else {
            height += grade * (s - at);
        }
        breaks.push_back({static_cast<float>(s), static_cast<float>(g), static_cast<float>(height)});
    };
    for (const GradeChange& c : changes) {
        add(c.at - 0.5 * c.transition, grade);
        add(c.at + 0.5 * c.transition, c.grade);
        grade = c.grade;
    }
}

float TrackSpline::Wrap(float s) const {
    if (total <= 0) return 0;
    if (closed) {
        float w = std::fmod(s, total);
        return w < 0 ? w + total : w;
    }
    return std::clamp(s, 0.0f, total);
}

std::size_t TrackSpline::SegmentAt(float s) const {
    auto it = std::upper_bound(segments.begin(), segments.end(), s,
                               [](float v, const Segment& seg) { return v < seg.start; });
    return it == segments.begin() ? 0 : static_cast<std::size_t>(it - segments.begin()) - 1;
}

float TrackSpline::GradeAt(float s) const {
    s = Wrap(s);
    if (breaks.empty() || s <= breaks.front().at) return 0.0f;
    for (std::size_t k = 0; k + 1 < breaks.size(); ++k) {
        const GradeBreak& a = breaks[k];
        const GradeBreak& b = breaks[k + 1];
        if (s < b.at)
            return b.at > a.at ? a.grade + (b.grade - a.grade) * (s - a.at) / (b.at - a.at) : b.grade;
    }
    return breaks.back().grade;
}

float TrackSpline::HeightAt(float s) const {
    s = Wrap(s);
    if (breaks.empty() || s <= breaks.front().at) return origin.y;
    for (std::size_t k = 0; k + 1 < breaks.size(); ++k) {
        const GradeBreak& a = breaks[k];
        const GradeBreak& b = breaks[k + 1];
        if (s < b.at) {
            const double u = s - a.at;
            const double slope = b.at > a.at ? (b.grade - a.grade) / (b.at - a.at) : 0.0;
            return static_cast<float>(a.height + a.grade * u + 0.5 * slope * u * u);
        }
    }
    const GradeBreak& last = breaks.back();
    return static_cast<float>(last.height + static_cast<double>(last.grade) * (s - last.at));
}

Vec3 TrackSpline::PointAt(float s) const {
    return FrameAt(s).point;
}

float TrackSpline::HeadingAt(float s) const {
    if (segments.empty()) return startHeading * engine::Math::Rad2Deg;
    s = Wrap(s);
    const Segment& seg = segments[SegmentAt(s)];
    return static_cast<float>(WrapAngle(Plan(seg, s - seg.start).heading)) * engine::Math::Rad2Deg;
}

float TrackSpline::CurvatureAt(float s) const {
    if (segments.empty()) return 0.0f;
    return segments[SegmentAt(Wrap(s))].curvature;
}

GuideFrame TrackSpline::FrameAt(float s) const {
    GuideFrame f;
    s = Wrap(s);
    f.distance = s;
    PlanPoint p{origin.x, origin.z, startHeading, 0};
    if (!segments.empty()) {
        const Segment& seg = segments[SegmentAt(s)];
        p = Plan(seg, s - seg.start);
    }
    const float grade = GradeAt(s);
    const float sh = std::sin(p.heading), ch = std::cos(p.heading);
    f.point = Vec3(p.x, HeightAt(s), p.z);
    f.tangent = glm::normalize(Vec3(sh, grade, ch));
    f.lateral = Vec3(ch, 0, -sh);
    f.up = glm::cross(f.tangent, f.lateral);
    f.curvature = p.curvature;
    return f;
}

void TrackSpline::ProjectOnto(const Segment& seg, float px, float pz, float& local, float& dist2) const {
    const double h0 = seg.heading;
    if (seg.curvature == 0) {
        const double t = (px - seg.x) * std::sin(h0) + (pz - seg.z) * std::cos(h0);
        local = static_cast<float>(std::clamp(t, 0.0, static_cast<double>(seg.length)));
    } else {
        const double k = seg.curvature;
        const double cx = seg.x + std::cos(h0) / k, cz = seg.z - std::sin(h0) / k;
        const double wx = px - cx, wz = pz - cz;
        const double sign = k > 0 ? 1.0 : -1.0;
        if (wx * wx + wz * wz < 1e-12) {
            local = 0;
        } else {
            const double heading = std::atan2(sign * wz, -sign * wx);
            double u = WrapAngle((heading - h0) * sign) / std::fabs(k);
            if (u > seg.length) {
                const double circle = TAU / std::fabs(k);
                u = (u - seg.length < circle - u) ? seg.length : 0.0;
            }
            local = static_cast<float>(u);
        }
    }
    const PlanPoint p = Plan(seg, local);
    const double dx = px - p.x, dz = pz - p.z;
    dist2 = static_cast<float>(dx * dx + dz * dz);
}

GuideFrame TrackSpline::Project(Vec3 q, float hint) const {
    if (segments.empty()) return FrameAt(0);
    float bestS = 0, bestD = 1e30f;
    auto consider = [&](std::size_t i) {
        float local, d2;
        ProjectOnto(segments[i], q.x, q.z, local, d2);
        if (d2 < bestD) bestD = d2, bestS = segments[i].start + local;
    };
    if (hint >= 0) {
        const std::size_t n = segments.size();
        const std::size_t k = SegmentAt(Wrap(hint));
        consider(k);
        if (k + 1 < n || closed) consider((k + 1) % n);
        if (k > 0 || closed) consider((k + n - 1) % n);
        if (bestD < NEAR_ENOUGH * NEAR_ENOUGH) return FrameAt(bestS);
    }
    for (std::size_t i = 0; i < segments.size(); ++i) consider(i);
    return FrameAt(bestS);
}

}  // namespace content
