#include <gtest/gtest.h>

#include "PhysicsFixtures.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::test {
namespace {

TEST(RigidBodyTest, FallsUnderGravityAndWritesItsPoseBack) {
    World world;
    GameObject* ball = MakeBall("Ball", Vec3(0, 100, 0));
    auto* body = ball->GetComponent<RigidBody>();
    world.RunFrames(50, 0.02f);  // one second
    EXPECT_NEAR(body->velocity().y, -9.81f, 1e-3f);
    EXPECT_NEAR(ball->transform().position().y, 100 - 0.5f * 9.81f * (1 + 0.02f),
                1e-2f);  // semi-implicit Euler
    body->SetUseGravity(false);
    body->SetVelocity(Vec3(0));
    const float y = ball->transform().position().y;
    world.RunFrames(50, 0.02f);
    EXPECT_FLOAT_EQ(ball->transform().position().y, y);
}

TEST(RigidBodyTest, DragTakesAShareOfTheSpeedEachSecond) {
    World world;
    Physics::SetGravity(Vec3(0));
    auto* body = MakeBall("Ball", Vec3(0))->GetComponent<RigidBody>();
    body->SetDrag(0.5f);
    body->SetVelocity(Vec3(10, 0, 0));
    world.RunFrames(50, 0.02f);
    EXPECT_NEAR(body->velocity().x, 10.0f * std::pow(1.0f / (1.0f + 0.5f * 0.02f), 50.0f), 1e-3f);
}

TEST(RigidBodyTest, MovingTheTransformTeleportsAndParentsCarryBodies) {
    World world;
    Physics::SetGravity(Vec3(0));
    GameObject* carrier = GameObject::Create("Carrier");
    GameObject* ball = MakeBall("Ball", Vec3(0));
    ball->transform().SetParent(&carrier->transform());
    auto* body = ball->GetComponent<RigidBody>();
    body->SetVelocity(Vec3(1, 0, 0));
    world.RunFrames(10, 0.02f);
    EXPECT_NEAR(body->position().x, 0.2f, 1e-5f);
    carrier->transform().SetPosition(Vec3(0, 0, 100));  // moves the child with it
    world.Step(0.02f);
    EXPECT_NEAR(body->position().z, 100.0f, 1e-4f);
    EXPECT_NEAR(body->position().x, 0.22f, 1e-4f);
    EXPECT_NEAR(body->velocity().x, 1.0f, 1e-5f);  // a teleport keeps the velocity
}

TEST(RigidBodyTest, KinematicBodiesFollowCodeAndPushDynamicOnes) {
    World world;
    Physics::SetGravity(Vec3(0));
    GameObject* paddle = GameObject::Create("Paddle");
    auto* kinematic = paddle->AddComponent<RigidBody>();
    kinematic->SetKinematic(true);
    paddle->AddComponent<BoxCollider>()->SetSize(Vec3(1, 4, 4));
    auto* ball = MakeBall("Ball", Vec3(2, 0, 0))->GetComponent<RigidBody>();
    for (int i = 1; i <= 100; ++i) {
        paddle->transform().SetPosition(Vec3(0.05f * i, 0, 0));  // 2.5 m/s
        world.Step(0.02f);
    }
    EXPECT_NEAR(paddle->transform().position().x, 5.0f, 1e-5f);
    EXPECT_GT(ball->position().x, 5.4f);
    EXPECT_GT(ball->velocity().x, 2.0f);
}

TEST(RigidBodyTest, CentreOfMassAndForcesAtAPoint) {
    World world;
    Physics::SetGravity(Vec3(0));
    GameObject* beam = GameObject::Create("Beam");
    auto* body = beam->AddComponent<RigidBody>();
    beam->AddComponent<BoxCollider>()->SetSize(Vec3(4, 0.2f, 0.2f));
    body->SetCenterOfMass(Vec3(1, 0, 0));
    EXPECT_EQ(body->centerOfMass(), Vec3(1, 0, 0));
    world.Step(0.02f);
    EXPECT_NEAR(body->worldCenterOfMass().x, 1.0f, 1e-6f);
    // Pushing at the centre of mass moves it without turning it; elsewhere it also turns.
    body->AddForceAtPosition(Vec3(0, 100, 0), Vec3(1, 0, 0));
    world.Step(0.02f);
    EXPECT_NEAR(glm::length(body->angularVelocity()), 0.0f, 1e-6f);
    body->AddForceAtPosition(Vec3(0, 100, 0), Vec3(-1, 0, 0));
    world.Step(0.02f);
    EXPECT_GT(glm::length(body->angularVelocity()), 0.1f);
}

TEST(RigidBodyTest, InterpolationBlendsTheTransformButNotTheBody) {
    World world;
    Physics::SetGravity(Vec3(0));
    auto* body = MakeBall("Ball", Vec3(0))->GetComponent<RigidBody>();
    body->SetInterpolation(RigidbodyInterpolation::Interpolate);
    body->SetVelocity(Vec3(1, 0, 0));
    world.RunFrames(10, 0.02f);  // ten steps: the body is at 0.2, the view one step behind
    EXPECT_NEAR(body->position().x, 0.2f, 1e-5f);
    EXPECT_NEAR(body->transform().position().x, 0.18f, 1e-5f);
    world.Step(0.01f);  // half a step, no step runs
    EXPECT_NEAR(body->transform().position().x, 0.19f, 1e-5f);
    world.Step(0.01f);  // the step runs; the view is again one step behind
    EXPECT_NEAR(body->position().x, 0.22f, 1e-5f);
    EXPECT_NEAR(body->transform().position().x, 0.20f, 1e-5f);
}

TEST(RigidBodyTest, ClonesGetTheirOwnBody) {
    World world;
    Physics::SetGravity(Vec3(0));
    GameObject* ball = MakeBall("Ball", Vec3(0));
    ball->GetComponent<RigidBody>()->SetMass(7);
    ball->GetComponent<RigidBody>()->SetVelocity(Vec3(1, 0, 0));
    GameObject* twin = Object::Instantiate(*ball, Vec3(0, 0, 10), Math::Identity());
    auto* copy = twin->GetComponent<RigidBody>();
    EXPECT_FLOAT_EQ(copy->mass(), 7.0f);
    copy->SetVelocity(Vec3(0, 0, 2));
    world.RunFrames(50, 0.02f);
    EXPECT_NEAR(ball->transform().position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(twin->transform().position().z, 12.0f, 1e-4f);
    EXPECT_EQ(World::Current().Get<PhysicsWorld>().bodyCount(), 2u);
    Object::Destroy(twin);
    world.Step(0.02f);
    EXPECT_EQ(World::Current().Get<PhysicsWorld>().bodyCount(), 1u);
}

TEST(RigidBodyTest, RefusesBadSettingsAndConcaveShapes) {
    World world;
    LogCapture log;
    GameObject* cart = GameObject::Create("Cart");
    auto* body = cart->AddComponent<RigidBody>();
    body->SetMass(-1);
    EXPECT_FLOAT_EQ(body->mass(), 1.0f);
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    mesh->indices = {0, 1, 2};
    cart->AddComponent<MeshCollider>()->SetMesh(mesh);
    world.Step(0.02f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "RigidBody on 'Cart': mass must be a positive number"));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "MeshCollider on 'Cart' cannot move with the body of 'Cart': triangle "
                             "meshes and height fields are static only (use a convex mesh)"));
    // A convex hull of the same points is fine on a body.
    log.Clear();
    cart->GetComponent<MeshCollider>()->SetConvex(true);
    world.Step(0.02f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_TRUE(cart->GetComponent<MeshCollider>()->isInWorld());
}

}  // namespace
}  // namespace engine::test
