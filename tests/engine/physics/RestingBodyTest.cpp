// A body that stays within half a millimetre of the pose its Transform shows leaves the Transform alone (so
// what is drawn from it counts as still); anything more is written back as before.
#include <gtest/gtest.h>

#include "PhysicsFixtures.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace engine::test {
namespace {

struct Creep {
    const char* name;
    Vec3 velocity;
    bool interpolate;
    // Steps of 0.02 s in which the Transform is written, out of 50.
    int writes;
};

TEST(RestingBodyTest, OnlyMovesBeyondTheSlackReachTheTransform) {
    const Creep cases[] = {
        {"standing", Vec3(0), false, 0},
        {"standing, interpolated", Vec3(0), true, 0},
        // 0.2 mm a step: written every third step, when the drift passes 0.5 mm.
        {"creeping", Vec3(0.01f, 0, 0), false, 16},
        {"rolling", Vec3(1, 0, 0), false, 50},
    };
    for (const Creep& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        Physics::SetGravity(Vec3(0));
        GameObject* ball = MakeBall("Ball", Vec3(3, 1, 0));
        auto* body = ball->GetComponent<RigidBody>();
        if (c.interpolate) body->SetInterpolation(RigidbodyInterpolation::Interpolate);
        world.Step(0.02f);
        body->SetVelocity(c.velocity);
        int writes = 0;
        for (int i = 0; i < 50; ++i) {
            const std::uint64_t before = ball->transform().version();
            world.Step(0.02f);
            writes += ball->transform().version() != before;
            EXPECT_LE(glm::length(ball->transform().position() - body->position()), 5.0e-4f + 1e-6f);
        }
        EXPECT_EQ(writes, c.writes);
        EXPECT_NEAR(body->position().x, 3.0f + c.velocity.x * 1.0f, 1e-4f);
    }
}

TEST(RestingBodyTest, CodeStillMovesAndTurnsAStandingBody) {
    World world;
    Physics::SetGravity(Vec3(0));
    GameObject* ball = MakeBall("Ball", Vec3(0));
    auto* body = ball->GetComponent<RigidBody>();
    world.RunFrames(5, 0.02f);
    ball->transform().SetPosition(Vec3(0, 0, 2e-4f));  // inside the slack, but asked for
    world.RunFrames(5, 0.02f);
    EXPECT_FLOAT_EQ(body->position().z, 2e-4f);
    EXPECT_FLOAT_EQ(ball->transform().position().z, 2e-4f);
    // A turn that adds up: 0.01 rad/s stays hidden for a step or two, then shows, never more than the slack behind.
    body->SetAngularDrag(0);
    body->SetAngularVelocity(Vec3(0, 0.01f, 0));
    world.RunFrames(50, 0.02f);
    const float shown = glm::angle(ball->transform().rotation());
    const float real = glm::angle(body->rotation());
    EXPECT_NEAR(real, 0.01f, 1e-4f);
    EXPECT_NEAR(shown, real, 5e-5f + 1e-6f);
}

}  // namespace
}  // namespace engine::test
