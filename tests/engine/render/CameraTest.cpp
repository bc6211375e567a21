#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

namespace engine::test {
namespace {

class CameraTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::width = 800;
        Screen::height = 400;
        GameObject* go = GameObject::Create("Cam");
        go->transform().SetPosition({1, 2, 3});
        go->transform().SetRotation(Math::Euler(0, 90, 0));  // looking along +X
        cam = go->AddComponent<Camera>();
    }
    World world;
    Camera* cam = nullptr;
};

TEST_F(CameraTest, PointsAheadLandInTheMiddleAndRightIsRight) {
    const Vec3 ahead = cam->WorldToScreenPoint({11, 2, 3});
    EXPECT_NEAR(ahead.x, 400, 1e-3);
    EXPECT_NEAR(ahead.y, 200, 1e-3);
    EXPECT_NEAR(ahead.z, 10, 1e-4);
    // Facing +X the camera's right is -Z, its up +Y.
    EXPECT_GT(cam->WorldToScreenPoint({11, 2, 0}).x, 400);
    EXPECT_GT(cam->WorldToScreenPoint({11, 4, 3}).y, 200);
    EXPECT_LT(cam->WorldToScreenPoint({-9, 2, 3}).z, 0);  // behind
}

TEST_F(CameraTest, VerticalFieldOfViewAndAspectFollowTheScreen) {
    cam->fieldOfView = 90;
    // At 10 m the half-height is 10 m; the half-width is twice that on a 2:1 screen.
    EXPECT_NEAR(cam->WorldToScreenPoint({11, 12, 3}).y, 400, 1e-2);
    EXPECT_NEAR(cam->WorldToScreenPoint({11, 2, -17}).x, 800, 1e-2);
    cam->rect = {0.5f, 0, 0.5f, 1};
    EXPECT_NEAR(cam->aspect(), 1.0f, 1e-6);
    EXPECT_NEAR(cam->WorldToScreenPoint({11, 2, 3}).x, 600, 1e-2);
}

TEST_F(CameraTest, ScreenPointsRoundTripThroughRays) {
    const Ray centre = cam->ScreenPointToRay({400, 200});
    EXPECT_NEAR(centre.direction.x, 1, 1e-5);
    EXPECT_NEAR(centre.origin.x, 1 + cam->nearClipPlane, 1e-4);
    for (const Vec3 p : {Vec3(120, 50, 7), Vec3(700, 390, 40), Vec3(400, 200, 1)}) {
        const Vec3 world = cam->ScreenToWorldPoint(p);
        const Vec3 back = cam->WorldToScreenPoint(world);
        EXPECT_NEAR(back.x, p.x, 1e-2);
        EXPECT_NEAR(back.y, p.y, 1e-2);
        EXPECT_NEAR(back.z, p.z, 1e-3);
        const Ray r = cam->ScreenPointToRay({p.x, p.y});
        const Vec3 toWorld = glm::normalize(world - r.origin);
        EXPECT_NEAR(glm::dot(toWorld, r.direction), 1.0f, 1e-4);
    }
}

TEST_F(CameraTest, NonsenseClipPlanesStillGiveAUsableProjection) {
    cam->nearClipPlane = 0;
    cam->farClipPlane = -5;
    const Mat4 p = cam->projectionMatrix();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_TRUE(std::isfinite(p[c][r]));
}

}  // namespace
}  // namespace engine::test
