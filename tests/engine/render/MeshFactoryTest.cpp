#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/MeshFactory.h"

namespace engine::test {
namespace {

struct Shape {
    std::string name;
    std::function<std::shared_ptr<Mesh>()> make;
    Vec3 size;
    // Closed solids centred on the origin: every normal points away from the centre.
    bool solidAroundOrigin;
};

std::vector<MeshFactory::PathFrame> Arc(int steps, float radius) {
    std::vector<MeshFactory::PathFrame> path;
    for (int i = 0; i < steps; ++i) {
        const float a = static_cast<float>(i) / steps * 2.0f * Math::PI;
        const Vec3 p{std::sin(a) * radius, 0, std::cos(a) * radius};
        path.push_back({p, glm::normalize(p), {0, 1, 0}});
    }
    return path;
}

const std::vector<Vec2> SQUARE{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

std::vector<Shape> Shapes() {
    return {
        {"box",
         [] {
             return MeshFactory::Box({2, 3, 4});
         },
         {2, 3, 4},
         true},
        {"sphere", [] { return MeshFactory::Sphere(0.5f, 12, 8); }, {1, 1, 1}, true},
        {"cylinder", [] { return MeshFactory::Cylinder(0.5f, 2.0f, 10); }, {1, 2, 1}, true},
        {"plane",
         [] {
             return MeshFactory::Plane({10, 6}, 3, 2);
         },
         {10, 0, 6},
         false},
        {"quad", [] { return MeshFactory::Quad(); }, {1, 1, 0}, false},
        {"extruded square",
         [] { return MeshFactory::Extrude(SQUARE, true, Arc(16, 10), true); },
         {21, 1, 21},
         false},
        {"smooth tube",
         [] {
             std::vector<Vec2> circle;
             for (int i = 0; i < 12; ++i)
                 circle.push_back({std::cos(i * Math::PI / 6), std::sin(i * Math::PI / 6)});
             return MeshFactory::Extrude(circle, true, Arc(8, 20), true, true);
         },
         {42, 2, 42},
         false},
        {"height field",
         [] {
             return MeshFactory::HeightField({0, 0.5f, 1, 0.2f, 0.4f, 0.6f, 0, 0, 1}, 3, 3, {10, 2, 10});
         },
         {10, 2, 10},
         false},
    };
}

TEST(MeshFactoryTest, EveryShapeIsValidWithUnitNormalsAndFacesWoundToThem) {
    for (const Shape& s : Shapes()) {
        SCOPED_TRACE(s.name);
        const auto m = s.make();
        EXPECT_EQ(m->Validate(), "");
        ASSERT_EQ(m->normals.size(), m->vertices.size());
        EXPECT_EQ(m->uv.size(), m->vertices.size());
        EXPECT_GT(m->triangleCount(), 0u);
        for (const Vec3& n : m->normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
        int wrong = 0;
        for (std::size_t i = 0; i < m->indices.size(); i += 3) {
            const std::uint32_t a = m->indices[i], b = m->indices[i + 1], c = m->indices[i + 2];
            const Vec3 face = Mesh::FaceNormal(m->vertices[a], m->vertices[b], m->vertices[c]);
            EXPECT_GT(glm::length(face), 0.0f) << "degenerate triangle " << i / 3;
            if (glm::dot(face, m->normals[a] + m->normals[b] + m->normals[c]) <= 0) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
        if (s.solidAroundOrigin) {
            for (std::size_t i = 0; i < m->vertices.size(); ++i)
                EXPECT_GT(glm::dot(m->normals[i], m->vertices[i]), 0.0f) << "inward normal at " << i;
        }
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(m->bounds().size()[axis], s.size[axis], 0.05f) << axis;
    }
}

TEST(MeshFactoryTest, ExtrusionPlacesTheProfileOnEachFrame) {
    // A straight path along +Z with the profile's x to the right and y up.
    std::vector<MeshFactory::PathFrame> path{{{0, 0, 0}}, {{0, 0, 5}}, {{0, 0, 10}}};
    const std::vector<Vec2> flat{{-1, 0}, {1, 0}};
    const auto m = MeshFactory::Extrude(flat, false, path, false, false, 0.5f);
    ASSERT_EQ(m->vertices.size(), 6u);  // one segment, two vertices per frame
    EXPECT_EQ(m->triangleCount(), 4u);
    // Left to right, the segment's outside is its right-hand side: down.
    for (const Vec3& n : m->normals) EXPECT_NEAR(n.y, -1.0f, 1e-5f);
    EXPECT_NEAR(m->bounds().min.x, -1.0f, 1e-6f);
    EXPECT_NEAR(m->bounds().max.z, 10.0f, 1e-6f);
    EXPECT_NEAR(m->uv.back().y, 5.0f, 1e-5f);  // 10 m at 0.5 per metre
    // Reversed order faces the other way (inside of a tube).
    const auto up = MeshFactory::Extrude({{1, 0}, {-1, 0}}, false, path);
    EXPECT_NEAR(up->normals[0].y, 1.0f, 1e-5f);
}

TEST(MeshFactoryTest, HeightFieldSlopesTiltTheNormalsDownhill) {
    // Rises along +X.
    const auto m = MeshFactory::HeightField({0, 0.5f, 1, 0, 0.5f, 1}, 3, 2, {2, 4, 1});
    EXPECT_NEAR(m->vertices[2].y, 4.0f, 1e-6f);
    EXPECT_NEAR(m->vertices[5].z, 1.0f, 1e-6f);
    for (const Vec3& n : m->normals) {
        EXPECT_LT(n.x, -0.5f);  // slope 2: normal (-2, 1, 0) normalised
        EXPECT_NEAR(n.z, 0.0f, 1e-6f);
    }
}

TEST(MeshFactoryTest, BadInputGivesAnEmptyMeshAndAnError) {
    LogCapture log;
    EXPECT_TRUE(MeshFactory::HeightField({0, 1, 2}, 2, 2, {1, 1, 1})->vertices.empty());
    EXPECT_TRUE(MeshFactory::Extrude({{0, 0}}, false, {{}, {}})->vertices.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "MeshFactory::HeightField: 3 heights do not make a 2x2 grid (at least 2x2)"));
}

TEST(MeshFactoryTest, MergeBakesPlacementAndColourIntoOneMesh) {
    const auto box = MeshFactory::Box();
    const Mat4 moved = glm::translate(Mat4(1.0f), Vec3(10, 0, 0));
    const Mat4 mirrored = glm::scale(Mat4(1.0f), Vec3(-1, 1, 1));
    const auto m = MeshFactory::Merge(
        {{box.get(), Mat4(1.0f), {1, 0, 0, 1}}, {box.get(), moved, {0, 1, 0, 1}}, {box.get(), mirrored}});
    EXPECT_EQ(m->vertices.size(), 3 * box->vertices.size());
    EXPECT_EQ(m->triangleCount(), 3 * box->triangleCount());
    EXPECT_NEAR(m->bounds().max.x, 10.5f, 1e-5f);
    EXPECT_EQ(m->colors.front(), Vec4(1, 0, 0, 1));
    EXPECT_EQ(m->colors[box->vertices.size()], Vec4(0, 1, 0, 1));
    EXPECT_EQ(m->Validate(), "");
    // Even the mirrored copy keeps its faces wound towards its normals.
    for (std::size_t i = 0; i < m->indices.size(); i += 3) {
        const std::uint32_t a = m->indices[i], b = m->indices[i + 1], c = m->indices[i + 2];
        EXPECT_GT(glm::dot(Mesh::FaceNormal(m->vertices[a], m->vertices[b], m->vertices[c]), m->normals[a]),
                  0.0f);
    }
}

TEST(MeshFactoryTest, MeshValidationNamesTheProblem) {
    Mesh m("m");
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.indices = {0, 1};
    EXPECT_EQ(m.Validate(), "index count 2 is not a multiple of 3");
    m.indices = {0, 1, 2};
    m.normals = {{0, 0, 1}};
    EXPECT_EQ(m.Validate(), "normals (1) do not match vertices (3)");
    m.normals.clear();
    m.colors = {{1, 1, 1, 1}};
    EXPECT_EQ(m.Validate(), "colors (1) do not match vertices (3)");
    m.colors.clear();
    EXPECT_EQ(m.Validate(), "");
    m.RecalculateNormals();
    // Counter-clockwise seen from -Z: the face looks towards -Z.
    EXPECT_NEAR(m.normals[0].z, -1.0f, 1e-6f);
}

TEST(MeshFactoryTest, SharedPrimitivesAreOneMeshEach) {
    EXPECT_EQ(MeshFactory::Shared(MeshFactory::Primitive::Cube),
              MeshFactory::Shared(MeshFactory::Primitive::Cube));
    EXPECT_NE(MeshFactory::Shared(MeshFactory::Primitive::Cube),
              MeshFactory::Shared(MeshFactory::Primitive::Sphere));
    EXPECT_NEAR(MeshFactory::Shared(MeshFactory::Primitive::Sphere)->bounds().size().x, 1.0f, 1e-4f);
    EXPECT_NEAR(MeshFactory::Shared(MeshFactory::Primitive::Plane)->bounds().size().z, 10.0f, 1e-4f);
}

}  // namespace
}  // namespace engine::test
