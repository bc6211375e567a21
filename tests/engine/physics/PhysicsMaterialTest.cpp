#include <gtest/gtest.h>

#include "PhysicsFixtures.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/resources/Resources.h"

namespace engine::test {
namespace {

using Mode = PhysicsMaterialCombine;

TEST(PhysicsMaterialTest, StabilizerLoadsByNameAndUnknownNamesAreErrors) {
    Resources::ClearForTests();
    LogCapture log;
    auto stabilizer = Resources::Load<PhysicsMaterial>("stabilizer");
    ASSERT_NE(stabilizer, nullptr);
    EXPECT_EQ(stabilizer->friction, 0.0f);
    EXPECT_EQ(stabilizer->bounciness, 0.0f);
    EXPECT_EQ(Resources::Load<PhysicsMaterial>("stabilizer"), stabilizer);  // shared
    EXPECT_EQ(Resources::Load<PhysicsMaterial>("nope"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Physics material 'nope' does not exist"));
    PhysicsMaterial ice;
    ice.name = "ice";
    ice.friction = 0.05f;
    PhysicsMaterial::Define(ice);
    EXPECT_FLOAT_EQ(Resources::Load<PhysicsMaterial>("ice")->friction, 0.05f);
}

TEST(PhysicsMaterialTest, CombineModesPickTheLaterMode) {
    struct Case {
        Mode a, b;
        float expected;
    };
    for (Case c : {Case{Mode::Average, Mode::Average, 0.5f}, Case{Mode::Average, Mode::Minimum, 0.2f},
                   Case{Mode::Multiply, Mode::Minimum, 0.16f}, Case{Mode::Maximum, Mode::Multiply, 0.8f}}) {
        PhysicsMaterial x, y;
        x.friction = 0.2f;
        y.friction = 0.8f;
        x.frictionCombine = c.a;
        y.frictionCombine = c.b;
        EXPECT_FLOAT_EQ(PhysicsMaterial::CombineFriction(x, y), c.expected);
        EXPECT_FLOAT_EQ(PhysicsMaterial::CombineFriction(y, x), c.expected);
    }
}

TEST(PhysicsMaterialTest, AStabilizerSlidesWhereADefaultBoxSticks) {
    // Gravity tilted 20 degrees: a slope steeper than tan⁻¹ of nothing, gentler than tan⁻¹ 0.6.
    for (bool stabilizer : {false, true}) {
        World world;
        const float slope = 20 * Math::Deg2Rad;
        Physics::SetGravity(Vec3(0, -9.81f * std::cos(slope), 9.81f * std::sin(slope)));
        MakeGround();
        GameObject* block = GameObject::Create("Block");
        block->transform().SetPosition(Vec3(0, 0.5f, 0));
        auto* body = block->AddComponent<RigidBody>();
        auto* box = block->AddComponent<BoxCollider>();
        if (stabilizer) box->SetSharedMaterial(Resources::Load<PhysicsMaterial>("stabilizer"));
        world.RunFrames(50, 0.02f);
        if (stabilizer)
            EXPECT_NEAR(body->velocity().z, 9.81f * std::sin(slope), 0.1f);
        else
            EXPECT_LT(std::fabs(body->velocity().z), 0.01f);
    }
}

TEST(PhysicsMaterialTest, BouncinessMakesABallBounce) {
    for (float bounce : {0.0f, 0.8f}) {
        World world;
        MakeGround();
        GameObject* ball = MakeBall("Ball", Vec3(0, 3, 0));
        auto material = std::make_shared<PhysicsMaterial>();
        material->bounciness = bounce;
        material->bounceCombine = Mode::Maximum;
        ball->GetComponent<SphereCollider>()->SetSharedMaterial(material);
        float highest = 0;
        world.RunFrames(50, 0.02f);  // falls and hits the ground after 0.64 s
        for (int i = 0; i < 50; ++i) {
            world.Step(0.02f);
            highest = std::max(highest, ball->transform().position().y);
        }
        if (bounce > 0)
            EXPECT_GT(highest, 1.2f);
        else
            EXPECT_LT(highest, 0.55f);
    }
}

}  // namespace
}  // namespace engine::test
