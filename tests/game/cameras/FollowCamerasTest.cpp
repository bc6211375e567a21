#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/cameras/DummyFollow.h"
#include "game/cameras/SmoothFollow3D.h"
#include "game/cameras/ViewPortCamera.h"

namespace ringline::test {
namespace {

using namespace engine;

constexpr float FRAME = 1.0f / 60.0f;

class FollowCamerasTest : public ::testing::Test {
  protected:
    World world;
    GameObject* target = GameObject::Create("Target");
    GameObject* camera = GameObject::Create("Camera");

    SmoothFollow3D* Follow(float rotationDamping, float targetYaw, float cameraYaw) {
        auto* f = camera->AddComponent<SmoothFollow3D>();
        f->target = &target->transform();
        f->distance = 24;
        f->height = 8;
        f->heightDamping = 2;
        f->rotationDamping = rotationDamping;
        target->transform().SetEulerAngles({0, targetYaw, 0});
        camera->transform().SetEulerAngles({0, cameraYaw, 0});
        return f;
    }
    float CameraYawAfterOneFrame() {
        // Yaw as placed: the camera looks at the target from behind, so read its offset's direction.
        world.Step(FRAME);
        const Vec3 back = target->transform().position() - camera->transform().position();
        return std::atan2(back.x, back.z) * Math::Rad2Deg;
    }
};

TEST_F(FollowCamerasTest, TheChaseClosesItsShareOfTheYawGapPerFrame) {
    struct Case {
        float damping;
        float share;
    };
    for (Case c : {Case{5, 1.0f / 12}, Case{0.05f, 1.0f / 1200}}) {
        SCOPED_TRACE(c.damping);
        World local;
        target = GameObject::Create("Target");
        camera = GameObject::Create("Camera");
        Follow(c.damping, 90, 0);
        local.Step(FRAME);  // Start
        camera->transform().SetEulerAngles({0, 0, 0});
        local.Step(FRAME);
        const Vec3 back = target->transform().position() - camera->transform().position();
        EXPECT_NEAR(std::atan2(back.x, back.z) * Math::Rad2Deg, 90 * c.share, 1e-3f);
    }
}

TEST_F(FollowCamerasTest, AYawGapAcrossNorthClosesTheShortWay) {
    Follow(5, 10, 350);
    world.Step(FRAME);
    camera->transform().SetEulerAngles({0, 350, 0});
    const float yaw = CameraYawAfterOneFrame();
    EXPECT_NEAR(Math::DeltaAngle(350, yaw), 20.0f / 12, 1e-3f);
}

TEST_F(FollowCamerasTest, TheChaseSitsBehindAndAboveAndStartAlwaysChooseIt) {
    auto* f = Follow(5, 0, 0);
    f->smoothRotation = false;
    target->transform().SetPosition({10, 2, 30});
    camera->transform().SetPosition({10, 10, 6});
    world.Step(FRAME);
    EXPECT_TRUE(f->smoothRotation);
    EXPECT_NEAR(camera->transform().position().x, 10, 1e-3f);
    EXPECT_NEAR(camera->transform().position().z, 6, 1e-3f);
    EXPECT_NEAR(camera->transform().position().y, 10, 1e-3f);
    const Vec3 look = camera->transform().forward();
    EXPECT_GT(glm::dot(look, glm::normalize(target->transform().position() - camera->transform().position())), 0.9999f);
}

TEST_F(FollowCamerasTest, TheRigidMountRollsWithTheTarget) {
    auto* f = Follow(5, 0, 0);
    world.Step(FRAME);
    f->smoothRotation = false;
    target->transform().SetRotation(Math::Euler(0, 90, 20));
    world.Step(FRAME);
    const Vec3 expected = target->transform().TransformPoint({0, 8, -24});
    EXPECT_NEAR(glm::distance(camera->transform().position(), expected), 0, 1e-3f);
    EXPECT_GT(glm::dot(camera->transform().up(), target->transform().up()), 0.9f);
}

TEST_F(FollowCamerasTest, WithoutATargetTheFollowersLeaveTheCameraAlone) {
    camera->transform().SetPosition({1, 2, 3});
    camera->AddComponent<SmoothFollow3D>();
    camera->AddComponent<DummyFollow>();
    world.RunFrames(3, FRAME);
    EXPECT_EQ(camera->transform().position(), Vec3(1, 2, 3));
}

TEST_F(FollowCamerasTest, TheViewportKeepsItsWorldOffsetWhenTheTargetTurns) {
    target->transform().SetPosition({0, 0, 100});
    camera->transform().SetPosition({0, 7.5f, 85});
    auto* v = camera->AddComponent<ViewPortCamera>();
    v->target = &target->transform();
    world.Step(FRAME);
    EXPECT_EQ(v->positionVariation, Vec3(0, 7.5f, -15));
    target->transform().SetPositionAndRotation({20, 0, 100}, Math::Euler(0, 90, 0));
    world.Step(FRAME);
    EXPECT_NEAR(glm::distance(camera->transform().position(), Vec3(20, 7.5f, 85)), 0, 1e-4f);
    const Vec3 toTarget = glm::normalize(target->transform().position() - camera->transform().position());
    EXPECT_GT(glm::dot(camera->transform().forward(), toTarget), 0.9999f);
    // Looking north at an east-facing target: its side.
    EXPECT_NEAR(glm::dot(target->transform().forward(), Vec3(1, 0, 0)), 1, 1e-4f);
    // Re-running its start records the offset anew.
    camera->transform().SetPosition({25, 3, 100});
    camera->SendMessage("Start");
    EXPECT_NEAR(glm::distance(v->positionVariation, Vec3(5, 3, 0)), 0, 1e-4f);
}

TEST_F(FollowCamerasTest, TheDummyFollowsPositionOnly) {
    auto* d = camera->AddComponent<DummyFollow>();
    d->target = &target->transform();
    camera->transform().SetRotation(Math::Euler(0, 30, 0));
    target->transform().SetPositionAndRotation({4, 5, 6}, Math::Euler(0, 120, 0));
    world.Step(FRAME);
    EXPECT_EQ(camera->transform().position(), Vec3(4, 5, 6));
    EXPECT_NEAR(camera->transform().eulerAngles().y, 30, 1e-3f);
}

}  // namespace
}  // namespace ringline::test
