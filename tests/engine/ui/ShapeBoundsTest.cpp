#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Shape.h"
#include "engine/ui/SpritePainter.h"

namespace engine::test {
namespace {

// What a painter draws for a shape: once with the shape's box, once through a distance-only copy
// that has none, so every pixel is visited.
struct Painted {
    std::vector<Vec4> bounded;
    std::vector<Vec4> everywhere;
};

Painted PaintBothWays(const std::function<void(SpritePainter&, const Shape&)>& paint, const Shape& shape,
                      float unit) {
    SpritePainter a(48, 40), b(48, 40);
    a.SetUnit(unit);
    b.SetUnit(unit);
    // A coloured background so cut-outs show.
    a.Fill(Shape::Box({12, 10}, {12, 10}), {0.2f, 0.4f, 0.6f, 1});
    b.Fill(Shape::Box({12, 10}, {12, 10}), {0.2f, 0.4f, 0.6f, 1});
    paint(a, shape);
    paint(b, Shape([shape](Vec2 p) { return shape(p); }));
    Painted out;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 48; ++x) {
            out.bounded.push_back(a.GetPixel(x, y));
            out.everywhere.push_back(b.GetPixel(x, y));
        }
    return out;
}

TEST(ShapeBoundsTest, PaintingWithinTheBoxGivesTheSamePixelsAsPaintingEverywhere) {
    const Vec2 c{11, 9};
    const std::vector<std::pair<std::string, Shape>> shapes = {
        {"circle", Shape::Circle(c, 6.3f)},
        {"ring", Shape::Ring(c, 7, 1.5f)},
        {"box", Shape::Box(c, {6, 3.2f}, 1.2f)},
        {"segment", Shape::Segment({3, 2}, {20, 15}, 4.5f)},
        {"thin segment", Shape::Segment({4, 17}, {19, 17.3f}, 0.2f)},
        {"polygon", Shape::Polygon({{2, 2}, {18, 4}, {9, 18}})},
        {"arc", Shape::Arc(c, 7, 1.4f, 200, 340)},
        {"arc, round ends", Shape::Arc(c, 7, 1.4f, 30, 150, true)},
        {"union", Shape::Circle({5, 5}, 3) | Shape::Box({17, 14}, {3, 2})},
        {"cut-out", Shape::Box(c, {8, 6}) - Shape::Circle(c, 3)},
        {"intersection", Shape::Circle({8, 9}, 6) & Shape::Circle({14, 9}, 6)},
        {"rounded", Shape::Box(c, {4, 2}).Rounded(1.7f)},
        {"rotated", Shape::Box(c, {7, 1}).Rotated({4, 4}, 37)},
        {"rotated cut-out", (Shape::Box(c, {6, 5}) - Shape::Segment({5, 9}, {17, 9}, 2)).Rotated(c, -75)},
        {"reaching past the canvas", Shape::Circle({22, 18}, 9)},
        {"off the canvas", Shape::Circle({-20, -20}, 3)},
    };
    const std::vector<std::pair<std::string, std::function<void(SpritePainter&, const Shape&)>>> paints = {
        {"fill", [](SpritePainter& p, const Shape& s) { p.Fill(s, {1, 0.5f, 0, 0.8f}); }},
        {"gradient", [](SpritePainter& p, const Shape& s) { p.FillGradient(s, {0, 0, 0, 1}, {1, 1, 1, 1}); }},
        {"erase", [](SpritePainter& p, const Shape& s) { p.Erase(s); }},
    };
    for (float unit : {1.0f, 2.0f, 1.7f})
        for (const auto& [shapeName, shape] : shapes)
            for (const auto& [paintName, paint] : paints) {
                Painted p = PaintBothWays(paint, shape, unit);
                int differing = 0;
                for (std::size_t i = 0; i < p.bounded.size(); ++i) differing += p.bounded[i] != p.everywhere[i];
                EXPECT_EQ(differing, 0) << shapeName << ", " << paintName << ", " << unit << " pixels a unit";
            }
}

TEST(ShapeBoundsTest, BoxesHoldTheInsideAndEmptyShapesHaveNone) {
    Shape::Bounds seg = Shape::Segment({1, 2}, {5, -1}, 2).bounds();
    EXPECT_EQ(seg.min, Vec2(0, -2));
    EXPECT_EQ(seg.max, Vec2(6, 3));
    Shape::Bounds apart = (Shape::Circle({0, 0}, 1) & Shape::Circle({10, 0}, 1)).bounds();
    EXPECT_GT(apart.min.x, apart.max.x);
    Shape::Bounds line = Shape::Polygon({{0, 0}, {1, 1}}).bounds();
    EXPECT_GT(line.min.x, line.max.x);
    // A shape made from a bare distance has no box: everything may be inside.
    Shape::Bounds any = Shape([](Vec2) { return -1.0f; }).bounds();
    EXPECT_LT(any.min.x, -1e29f);
    EXPECT_GT(any.max.y, 1e29f);
}

}  // namespace
}  // namespace engine::test
