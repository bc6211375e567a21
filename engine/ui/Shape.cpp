#include "engine/ui/Shape.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
Shape::Bounds Around(Vec2 c, Vec2 half) { return {c - half, c + half}; }
Shape::Bounds Union(const Shape::Bounds& a, const Shape::Bounds& b) {
    return {glm::min(a.min, b.min), glm::max(a.max, b.max)};
}
Shape::Bounds Intersection(const Shape::Bounds& a, const Shape::Bounds& b) {
    return {glm::max(a.min, b.min), glm::min(a.max, b.max)};
}
bool Unbounded(const Shape::Bounds& b) { return b.min.x <= -1e29f || b.max.x >= 1e29f || b.min.y <= -1e29f || b.max.y >= 1e29f; }
}  // namespace

Shape Shape::Circle(Vec2 c, float r) {
    return Shape([=](Vec2 p) { return glm::length(p - c) - r; }, Around(c, Vec2(r)));
}

Shape Shape::Ring(Vec2 c, float r, float t) {
    return Shape([=](Vec2 p) { return std::fabs(glm::length(p - c) - r) - t * 0.5f; },
                 Around(c, Vec2(r + t * 0.5f)));
}

Shape Shape::Box(Vec2 c, Vec2 h, float radius) {
    radius = std::min(radius, std::min(h.x, h.y));
    return Shape([=](Vec2 p) {
        Vec2 q = glm::abs(p - c) - h + Vec2(radius);
        return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    }, Around(c, h));
}

Shape Shape::Segment(Vec2 a, Vec2 b, float t) {
    return Shape([=](Vec2 p) {
        Vec2 pa = p - a, ba = b - a;
        float len2 = glm::dot(ba, ba);
        float h = len2 > 0 ? Math::Clamp01(glm::dot(pa, ba) / len2) : 0.0f;
        return glm::length(pa - ba * h) - t * 0.5f;
    }, {glm::min(a, b) - Vec2(t * 0.5f), glm::max(a, b) + Vec2(t * 0.5f)});
}

Shape Shape::Polygon(std::vector<Vec2> v) {
    Bounds box{Vec2(1e30f), Vec2(-1e30f)};  // empty below three points
    if (v.size() >= 3)
        for (Vec2 q : v) box = Union(box, {q, q});
    return Shape([v = std::move(v)](Vec2 p) {
        if (v.size() < 3) return 1e9f;
        float d = glm::dot(p - v[0], p - v[0]);
        float s = 1.0f;
        for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            Vec2 e = v[j] - v[i];
            Vec2 w = p - v[i];
            Vec2 b = w - e * Math::Clamp01(glm::dot(w, e) / glm::dot(e, e));
            d = std::min(d, glm::dot(b, b));
            bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    }, box);
}

Shape Shape::Arc(Vec2 c, float r, float t, float fromDeg, float toDeg, bool roundEnds) {
    float span = toDeg - fromDeg;
    if (span <= 0.0f) span += 360.0f;
    if (span >= 360.0f) return Ring(c, r, t);
    // The wedge reaches well past the ring so only its two straight sides cut.
    std::vector<Vec2> wedge{c};
    int steps = std::max(2, static_cast<int>(span / 30.0f) + 1);
    float far = (r + t) * 2.0f;
    for (int i = 0; i <= steps; ++i) {
        float a = (fromDeg + span * static_cast<float>(i) / steps) * Math::Deg2Rad;
        wedge.push_back(c + Vec2(std::cos(a), std::sin(a)) * far);
    }
    Shape arc = Ring(c, r, t) & Polygon(wedge);
    if (!roundEnds) return arc;
    float a0 = fromDeg * Math::Deg2Rad, a1 = (fromDeg + span) * Math::Deg2Rad;
    return arc | Circle(c + Vec2(std::cos(a0), std::sin(a0)) * r, t * 0.5f) |
           Circle(c + Vec2(std::cos(a1), std::sin(a1)) * r, t * 0.5f);
}

Shape Shape::operator|(const Shape& o) const {
    Shape a = *this, b = o;
    return Shape([=](Vec2 p) { return std::min(a(p), b(p)); }, Union(a.box, b.box));
}

Shape Shape::operator-(const Shape& o) const {
    Shape a = *this, b = o;
    return Shape([=](Vec2 p) { return std::max(a(p), -b(p)); }, a.box);
}

Shape Shape::operator&(const Shape& o) const {
    Shape a = *this, b = o;
    return Shape([=](Vec2 p) { return std::max(a(p), b(p)); }, Intersection(a.box, b.box));
}

Shape Shape::Rounded(float r) const {
    Shape a = *this;
    Bounds box = a.box;
    if (!Unbounded(box)) box = {box.min - Vec2(r), box.max + Vec2(r)};
    return Shape([=](Vec2 p) { return a(p) - r; }, box);
}

Shape Shape::Rotated(Vec2 pivot, float degrees) const {
    Shape a = *this;
    float rad = -degrees * Math::Deg2Rad;
    float cs = std::cos(rad), sn = std::sin(rad);
    // The box turned the other way round the pivot: the corners of a's box, turned.
    Bounds box = a.box;
    if (!Unbounded(box) && box.min.x <= box.max.x && box.min.y <= box.max.y) {
        Bounds turned{Vec2(1e30f), Vec2(-1e30f)};
        for (Vec2 corner : {box.min, box.max, Vec2(box.min.x, box.max.y), Vec2(box.max.x, box.min.y)}) {
            Vec2 d = corner - pivot;
            Vec2 q = pivot + Vec2(d.x * cs + d.y * sn, -d.x * sn + d.y * cs);
            turned = Union(turned, {q, q});
        }
        box = turned;
    }
    return Shape([=](Vec2 p) {
        Vec2 d = p - pivot;
        return a(pivot + Vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs));
    }, box);
}

}  // namespace engine
