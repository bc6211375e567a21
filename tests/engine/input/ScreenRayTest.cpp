#include "engine/input/ScreenRay.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace engine::test {
namespace {

// A camera at (0, 10, -20) looking at the origin, +Z forward as the engine's cameras do.
Mat4 CameraViewProjection(Vec2 screen) {
    const Mat4 view = glm::lookAtLH(Vec3(0, 10, -20), Vec3(0, 0, 0), Vec3(0, 1, 0));
    const Mat4 projection = glm::perspectiveLH_NO(glm::radians(60.0f), screen.x / screen.y, 0.3f, 1000.0f);
    return projection * view;
}

float DistanceToRay(const Ray& r, Vec3 p) {
    const Vec3 v = p - r.origin;
    return glm::length(v - r.direction * glm::dot(v, r.direction));
}

TEST(ScreenRayTest, TheCentreOfTheScreenLooksWhereTheCameraLooks) {
    const Vec2 screen(1280, 720);
    const Ray r = ScreenRay::FromScreenPoint(CameraViewProjection(screen), screen * 0.5f, screen);
    EXPECT_NEAR(glm::length(r.direction - glm::normalize(Vec3(0, -10, 20))), 0.0f, 1e-4);
    EXPECT_NEAR(glm::distance(r.origin, Vec3(0, 10, -20)), 0.3f, 1e-3);
    EXPECT_LT(DistanceToRay(r, Vec3(0, 0, 0)), 1e-3);
}

TEST(ScreenRayTest, RaysThroughAPointsScreenPositionPassThroughThePoint) {
    const Vec2 screen(800, 600);
    const Mat4 vp = CameraViewProjection(screen);
    for (Vec3 p : {Vec3(5, 0, 3), Vec3(-12, 2, 40), Vec3(0, 15, 0), Vec3(3, -1, 100)}) {
        const Vec3 s = ScreenRay::ToScreenPoint(vp, p, screen);
        EXPECT_GT(s.z, 0.0f);
        const Ray r = ScreenRay::FromScreenPoint(vp, Vec2(s), screen);
        EXPECT_LT(DistanceToRay(r, p), 1e-4f * glm::distance(r.origin, p) + 1e-3f);
        EXPECT_GT(glm::dot(p - r.origin, r.direction), 0.0f);
    }
    // Bottom-left is the origin: a point below and left of the view's centre has small coordinates.
    const Vec3 low = ScreenRay::ToScreenPoint(vp, Vec3(-5, -3, 0), screen);
    EXPECT_LT(low.x, screen.x / 2);
    EXPECT_LT(low.y, screen.y / 2);
}

}  // namespace
}  // namespace engine::test
