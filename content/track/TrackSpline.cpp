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
// Spacing of a spiral's stored plan points; between them one 3-point Gauss rule is exact to far below
// a millimetre at railway curvatures.
constexpr float SPIRAL_STEP = 2.0f;
// A spiral's closest point is searched on this grid before Newton steps refine it.
constexpr float SPIRAL_SCAN = 4.0f;
constexpr float MAX_CANT = 0.2f;

// Plan displacement along a line whose heading is h0 + k·u + r·u²/2, from u = a to u = b.
void Integrate(double h0, double k, double r, double a, double b, double& dx, double& dz) {
    static constexpr double NODE[3] = {-0.7745966692414834, 0.0, 0.7745966692414834};
    static constexpr double WEIGHT[3] = {5.0 / 9.0, 8.0 / 9.0, 5.0 / 9.0};
    const double mid = 0.5 * (a + b), half = 0.5 * (b - a);
    dx = dz = 0;
    for (int i = 0; i < 3; ++i) {
        const double u = mid + half * NODE[i];
        const double h = h0 + k * u + 0.5 * r * u * u;
        dx += WEIGHT[i] * std::sin(h);
        dz += WEIGHT[i] * std::cos(h);
    }
    dx *= half;
    dz *= half;
}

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
    if (seg.curvatureRate != 0) {
        const std::size_t i = std::min(static_cast<std::size_t>(std::max(local, 0.0f) / SPIRAL_STEP),
                                       seg.sampleX.size() - 1);
        double dx, dz;
        Integrate(h0, seg.curvature, seg.curvatureRate, i * static_cast<double>(SPIRAL_STEP), u, dx, dz);
        return {static_cast<float>(seg.sampleX[i] + dx), static_cast<float>(seg.sampleZ[i] + dz),
                static_cast<float>(h0 + seg.curvature * u + 0.5 * seg.curvatureRate * u * u),
                static_cast<float>(seg.curvature + seg.curvatureRate * u)};
    }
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

TrackSpline::PlanPoint TrackSpline::End() const {
    return segments.empty() ? PlanPoint{origin.x, origin.z, startHeading, 0}
                            : Plan(segments.back(), segments.back().length);
}

void TrackSpline::Push(Segment seg) {
    const PlanPoint end = End();
    seg.start = total;
    seg.x = end.x;
    seg.z = end.z;
    seg.heading = end.heading;
    if (seg.curvatureRate != 0) {
        const int n = static_cast<int>(std::ceil(seg.length / SPIRAL_STEP)) + 1;
        double x = seg.x, z = seg.z;
        for (int i = 0; i < n; ++i) {
            seg.sampleX.push_back(static_cast<float>(x));
            seg.sampleZ.push_back(static_cast<float>(z));
            double dx, dz;
            Integrate(seg.heading, seg.curvature, seg.curvatureRate, i * static_cast<double>(SPIRAL_STEP),
                      (i + 1) * static_cast<double>(SPIRAL_STEP), dx, dz);
            x += dx;
            z += dz;
        }
    }
    total += seg.length;
    segments.push_back(std::move(seg));
}

namespace {
bool Refuse(bool closed, const std::string& why) {
    engine::Log::Error(closed ? "TrackSpline: the loop is closed; nothing can be added" : "TrackSpline: " + why);
    return false;
}
}  // namespace

bool TrackSpline::AddStraight(float length) {
    if (closed || !(length > 0) || !std::isfinite(length))
        return Refuse(closed, "a straight needs a positive length, got " + std::to_string(length));
    const float cant = segments.empty() ? 0.0f : CantAt(total);
    Push({0, length, 0, 0, 0, 0.0f, 0.0f, cant, 0.0f, {}, {}});
    return true;
}

bool TrackSpline::AddArc(float radius, float angleDegrees) {
    return AddArc(radius, angleDegrees, segments.empty() ? 0.0f : CantAt(total));
}

bool TrackSpline::AddArc(float radius, float angleDegrees, float cant) {
    if (closed || !(radius > 0) || !std::isfinite(radius) || angleDegrees == 0 ||
        !(std::fabs(angleDegrees) <= 360) || !(cant >= 0 && cant <= MAX_CANT))
        return Refuse(closed, "an arc needs a positive radius, an angle within ±360 degrees and a cant of 0 to " +
                                  std::to_string(MAX_CANT) + " m");
    const float angle = angleDegrees * engine::Math::Deg2Rad;
    const float length = std::fabs(angle) * radius;
    Push({0, length, 0, 0, 0, (angle > 0 ? 1.0f : -1.0f) / radius, 0.0f, cant, 0.0f, {}, {}});
    return true;
}

bool TrackSpline::AddSpiral(float length, float endSignedRadius, float endCant) {
    if (closed || !(length > 0) || !std::isfinite(length) || !std::isfinite(endSignedRadius) ||
        !(endCant >= 0 && endCant <= MAX_CANT))
        return Refuse(closed, "a spiral needs a positive length, a finite end radius and a cant of 0 to " +
                                  std::to_string(MAX_CANT) + " m");
    const float k0 = segments.empty() ? 0.0f : CurvatureAt(total);
    const float k1 = endSignedRadius == 0 ? 0.0f : 1.0f / endSignedRadius;
    const float c0 = segments.empty() ? 0.0f : CantAt(total);
    if (k0 == k1) return Refuse(false, "a spiral must change the curvature");
    Push({0, length, 0, 0, 0, k0, (k1 - k0) / length, c0, (endCant - c0) / length, {}, {}});
    return true;
}

bool TrackSpline::AddCurve(float radius, float angleDegrees, float spiralLength, float cant) {
    const float turn = std::fabs(angleDegrees) * engine::Math::Deg2Rad;
    // Each spiral turns through half the angle an arc of its length would.
    const float arc = turn * radius - spiralLength;
    if (closed || !(radius > 0) || !(spiralLength > 0) || !(arc > 0) || !std::isfinite(arc) ||
        !(cant >= 0 && cant <= MAX_CANT) || std::fabs(angleDegrees) > 360)
        return Refuse(closed, "a curve needs a positive radius, spirals shorter than the curve and a cant of 0 to " +
                                  std::to_string(MAX_CANT) + " m");
    if (!segments.empty() && CurvatureAt(total) != 0)
        return Refuse(false, "a curve with spirals must start on straight track");
    const float sign = angleDegrees > 0 ? 1.0f : -1.0f;
    AddSpiral(spiralLength, sign * radius, cant);
    AddArc(radius, sign * arc / radius * engine::Math::Rad2Deg, cant);
    AddSpiral(spiralLength, 0.0f, 0.0f);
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
    s = Wrap(s);
    const Segment& seg = segments[SegmentAt(s)];
    return seg.curvature + seg.curvatureRate * (s - seg.start);
}

float TrackSpline::CantAt(float s) const {
    if (segments.empty()) return 0.0f;
    s = Wrap(s);
    const Segment& seg = segments[SegmentAt(s)];
    return seg.cant + seg.cantRate * (s - seg.start);
}

float TrackSpline::CantAngleAt(float s) const {
    const float k = CurvatureAt(s);
    const float roll = std::asin(std::clamp(CantAt(s) / RAIL_SPAN, 0.0f, 1.0f)) * engine::Math::Rad2Deg;
    // The outer rail is the high one: the track banks into the curve.
    return k < 0 ? -roll : roll;
}

GuideFrame TrackSpline::FrameAt(float s) const {
    return Frame(s, true);
}

GuideFrame TrackSpline::LevelFrameAt(float s) const {
    return Frame(s, false);
}

GuideFrame TrackSpline::Frame(float s, bool withCant) const {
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
    if (withCant) {
        const float roll = CantAngleAt(s) * engine::Math::Deg2Rad;
        if (roll != 0) {
            // Banking right tips the up axis towards the lateral side and the lateral axis down.
            const Vec3 lateral = f.lateral * std::cos(roll) - f.up * std::sin(roll);
            f.up = f.up * std::cos(roll) + f.lateral * std::sin(roll);
            f.lateral = lateral;
        }
    }
    return f;
}

void TrackSpline::ProjectOnto(const Segment& seg, float px, float pz, float& local, float& dist2) const {
    const double h0 = seg.heading;
    if (seg.curvatureRate != 0) {
        // Closest grid point, then Newton steps on (p - c(u)) . t(u) = 0.
        double u = 0, best = 1e300;
        for (double v = 0;; v += SPIRAL_SCAN) {
            v = std::min(v, static_cast<double>(seg.length));
            const PlanPoint c = Plan(seg, static_cast<float>(v));
            const double d = (px - c.x) * (px - c.x) + (pz - c.z) * (pz - c.z);
            if (d < best) best = d, u = v;
            if (v >= seg.length) break;
        }
        for (int i = 0; i < 4; ++i) {
            const PlanPoint c = Plan(seg, static_cast<float>(u));
            const double wx = px - c.x, wz = pz - c.z;
            const double sh = std::sin(c.heading), ch = std::cos(c.heading);
            const double f = wx * sh + wz * ch;
            const double df = -1.0 + c.curvature * (wx * ch - wz * sh);
            if (df > -1e-6) break;
            u = std::clamp(u - f / df, 0.0, static_cast<double>(seg.length));
            if (std::fabs(f) < 1e-6) break;
        }
        local = static_cast<float>(u);
    } else if (seg.curvature == 0) {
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
