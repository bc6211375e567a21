#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixtures.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/WheelContact.h"

namespace engine::test {
namespace {

constexpr float G = 9.81f;
constexpr float MASS = 1000.0f;
constexpr float RADIUS = 0.3f;

// A 1 t cart on four wheels, settled: wheel tops 0.45 m above the ground at 5 cm spring compression.
struct Cart {
    GameObject* root;
    RigidBody* body;
    GameObject* shell;
    std::vector<WheelContact*> wheels;

    explicit Cart(float friction = 1.0f) {
        root = GameObject::Create("Cart");
        root->transform().SetPosition(Vec3(0, 0.45f, 0));
        body = root->AddComponent<RigidBody>();
        body->SetMass(MASS);
        shell = GameObject::Create("Shell", root);
        shell->transform().SetLocalPosition(Vec3(0, 0.5f, 0));
        shell->AddComponent<BoxCollider>()->SetSize(Vec3(2, 0.5f, 4));
        const float spring = MASS * G / (4 * 0.05f);
        for (float x : {-0.8f, 0.8f})
            for (float z : {-1.5f, 1.5f}) {
                GameObject* w = GameObject::Create("Wheel", root);
                w->transform().SetLocalPosition(Vec3(x, 0, z));
                auto* wheel = w->AddComponent<WheelContact>();
                wheel->radius = RADIUS;
                wheel->suspensionDistance = 0.2f;
                wheel->spring = spring;
                wheel->damper = std::sqrt(spring * MASS / 4);
                wheel->forwardFriction = friction;
                wheel->sidewaysFriction = friction;
                wheel->rollingResistance = 0;
                wheels.push_back(wheel);
            }
    }
    void Motor(float t) {
        for (auto* w : wheels) w->motorTorque = t;
    }
    void Brake(float t) {
        for (auto* w : wheels) w->brakeTorque = t;
    }
    float Speed() const { return body->velocity().z; }
};

TEST(WheelContactTest, RestsOnItsSuspensionWithTheWeightSharedOut) {
    World world;
    MakeGround();
    Cart cart;
    auto* log = cart.shell->AddComponent<ContactLog>();
    world.RunFrames(150, 0.02f);
    for (auto* w : cart.wheels) {
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_NEAR(w->load(), MASS * G / 4, 0.01f * MASS * G / 4);
        EXPECT_GT(hit.normal.y, 0.999f);
        EXPECT_EQ(hit.collider->name(), "Ground");
        Vec3 centre;
        Quat rotation;
        w->GetWorldPose(centre, rotation);
        EXPECT_NEAR(centre.y, RADIUS, 2e-3f);
    }
    EXPECT_NEAR(cart.root->transform().position().y, 0.45f, 2e-3f);
    EXPECT_LT(glm::length(cart.body->velocity()), 1e-3f);
    EXPECT_TRUE(log->events.empty());
}

TEST(WheelContactTest, ABodyReboundingFastIsNeverPulledDownByItsWheels) {
    World world;
    MakeGround();
    Cart cart;
    world.RunFrames(50, 0.02f);
    // Thrown upwards fast: the dampers would pull it back if their force could go below zero.
    cart.body->SetVelocity(Vec3(0, 6, 0));
    float previous = cart.body->velocity().y;
    int grounded = 0;
    for (int i = 0; i < 10; ++i) {
        world.Step(0.02f);
        for (WheelContact* w : cart.wheels) {
            EXPECT_GE(w->load(), 0.0f) << "step " << i;
            WheelHit hit;
            if (w->GetGroundHit(hit)) {
                EXPECT_GE(hit.force, 0.0f) << "step " << i;
            }
            grounded += w->isGrounded();
        }
        // Nothing but gravity may slow it.
        EXPECT_GE(cart.body->velocity().y - previous, -G * 0.02f - 1e-3f) << "step " << i;
        previous = cart.body->velocity().y;
    }
    EXPECT_GT(grounded, 0);  // the wheels were still on the ground while it rose
}

TEST(WheelContactTest, MotorTorqueDrivesUpToTheGrip) {
    struct Case {
        float torque, friction, acceleration;
        bool slips;
    };
    // Within the grip a = 4 T / (r m); beyond it the grip caps it at μ g and the wheels spin.
    for (Case c : {Case{300, 1.0f, 4 * 300 / (RADIUS * MASS), false}, Case{5000, 0.3f, 0.3f * G, true},
                   Case{-200, 1.0f, 4 * -200 / (RADIUS * MASS), false}}) {
        SCOPED_TRACE(c.torque);
        World world;
        MakeGround();
        Cart cart(c.friction);
        world.RunFrames(25, 0.02f);
        cart.Motor(c.torque);
        world.RunFrames(50, 0.02f);
        EXPECT_NEAR(cart.Speed(), c.acceleration, 0.03f * std::fabs(c.acceleration));
        const float rolling = cart.Speed() / (2 * Math::PI * RADIUS) * 60;
        if (c.slips) {
            EXPECT_GT(cart.wheels[0]->rpm(), rolling + 100);
        } else {
            EXPECT_NEAR(cart.wheels[0]->rpm(), rolling, 0.01f * std::fabs(rolling));
        }
    }
}

TEST(WheelContactTest, BrakeStopsTheCartAndHoldsItOnAGradeUntilReleased) {
    World world;
    MakeGround();
    Cart cart;
    world.RunFrames(25, 0.02f);
    cart.body->SetVelocity(Vec3(0, 0, 10));
    cart.Brake(300);  // 4 m/s²: stops in 2.5 s over 12.5 m
    const float start = cart.body->position().z;
    world.RunFrames(150, 0.02f);
    EXPECT_NEAR(cart.body->position().z - start, 12.5f, 0.3f);
    EXPECT_LT(std::fabs(cart.Speed()), 1e-3f);
    EXPECT_NEAR(cart.wheels[0]->rpm(), 0.0f, 1e-3f);

    // Tilt gravity: the ground becomes a 2 % slope falling towards -z.
    const float slope = std::atan(0.02f);
    Physics::SetGravity(Vec3(0, -G * std::cos(slope), -G * std::sin(slope)));
    world.RunFrames(25, 0.02f);
    const float held = cart.body->position().z;
    world.RunFrames(500, 0.02f);
    EXPECT_LT(std::fabs(cart.body->position().z - held), 1e-3f);
    EXPECT_LT(std::fabs(cart.Speed()), 1e-4f);
    cart.Brake(0);
    world.RunFrames(100, 0.02f);
    EXPECT_NEAR(cart.Speed(), -G * std::sin(slope) * 2, 0.02f);
}

TEST(WheelContactTest, SidewaysGripStopsASlideUnlessARailHoldsTheWheel) {
    for (bool guided : {false, true}) {
        SCOPED_TRACE(guided);
        World world;
        MakeGround();
        Cart cart(0.8f);
        world.RunFrames(25, 0.02f);
        for (auto* w : cart.wheels) w->SetGuided(guided);
        cart.body->SetVelocity(Vec3(3, 0, 0));
        world.RunFrames(50, 0.02f);
        if (guided)
            EXPECT_NEAR(cart.body->velocity().x, 3.0f, 1e-3f);
        else
            EXPECT_LT(std::fabs(cart.body->velocity().x), 1e-2f);
    }
}

TEST(WheelContactTest, DisabledWheelsPushNothing) {
    World world;
    MakeGround();
    Cart cart;
    auto* log = cart.shell->AddComponent<ContactLog>();
    world.RunFrames(25, 0.02f);
    for (auto* w : cart.wheels) w->SetEnabled(false);
    world.RunFrames(50, 0.02f);
    EXPECT_EQ(log->events, std::vector<std::string>{"hit Ground"});
    EXPECT_FALSE(cart.wheels[0]->isGrounded());
    EXPECT_EQ(cart.wheels[0]->load(), 0.0f);
    EXPECT_NEAR(cart.root->transform().position().y, -0.25f, 0.02f);  // lying on its shell
}

TEST(WheelContactTest, StaysStableUnderTensOfThousandsOfNewtonMetres) {
    World world;
    MakeGround("Ground", 2000);
    Cart cart;
    world.RunFrames(25, 0.02f);
    cart.Motor(40000);
    cart.Brake(5000);
    for (int i = 0; i < 500; ++i) {
        world.Step(0.02f);
        const Vec3 p = cart.body->position();
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        ASSERT_NEAR(p.y, 0.45f, 0.1f) << "step " << i;
        ASSERT_LT(glm::length(cart.body->angularVelocity()), 1.0f) << "step " << i;
    }
    EXPECT_NEAR(cart.Speed(), G * 10, 0.05f * G * 10);  // grip-limited at μ = 1 for 10 s
}

}  // namespace
}  // namespace engine::test
