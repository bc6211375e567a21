// A 2D shape as a signed distance (negative inside), for drawing clean anti-aliased art in code at any
// pixel size: circles, rings, rounded boxes, strokes, arcs, polygons and their unions and cut-outs.
// The built-in shapes also know a box around their inside, so painting visits only the pixels near it.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Shape {
  public:
    using Distance = std::function<float(Vec2)>;

    // A box holding every point where the distance is below zero; empty when min > max.
    struct Bounds {
        Vec2 min{-1e30f};
        Vec2 max{1e30f};
    };

    Shape() = default;
    // A shape from any distance function: it has no box, so painting visits every pixel.
    explicit Shape(Distance d) : distance(std::move(d)) {}

    static Shape Circle(Vec2 center, float radius);
    // A ring of the given thickness centred on radius.
    static Shape Ring(Vec2 center, float radius, float thickness);
    static Shape Box(Vec2 center, Vec2 halfSize, float cornerRadius = 0.0f);
    // A stroke with round ends.
    static Shape Segment(Vec2 a, Vec2 b, float thickness);
    // Points in order (either winding); any simple polygon.
    static Shape Polygon(std::vector<Vec2> points);
    // Part of a ring from fromDeg to toDeg (counter-clockwise, 0 = +x); round ends when asked.
    static Shape Arc(Vec2 center, float radius, float thickness, float fromDeg, float toDeg,
                     bool roundEnds = false);

    Shape operator|(const Shape& o) const;  // union
    Shape operator-(const Shape& o) const;  // this without o
    Shape operator&(const Shape& o) const;  // intersection
    // Grown by r (rounding corners).
    Shape Rounded(float r) const;
    Shape Rotated(Vec2 pivot, float degrees) const;

    float operator()(Vec2 p) const { return distance ? distance(p) : 1e9f; }
    explicit operator bool() const { return static_cast<bool>(distance); }
    const Bounds& bounds() const { return box; }

  private:
    Shape(Distance d, Bounds b) : distance(std::move(d)), box(b) {}

    Distance distance;
    Bounds box;
};

}  // namespace engine
