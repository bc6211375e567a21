#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/world/Animate.h"
#include "game/world/AnimateAxis.h"
#include "game/world/AnimateLookAt.h"
#include "game/world/AnimateTransmitRotation.h"
#include "game/world/ResetEuler.h"

namespace ringline::test {
namespace {

using engine::GameObject;
using engine::Math;
using engine::Vec3;

constexpr float STEP = 0.02f;

class AnimatedPropsTest : public ::testing::Test {
  protected:
    engine::World world;
    static GameObject* Make(const char* name, Vec3 at, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform().SetPosition(at);
        return go;
    }
};

TEST_F(AnimatedPropsTest, AMasterWheelSpinsBackwardsAboutItsXAxisAndItsSlavesCopyItsWorldRotation) {
    GameObject* base = Make("Base", {0, 0, 0});
    base->transform().SetRotation(Math::Euler(0, 30, 0));
    GameObject* wheel = Make("Wheel", {0, 5, 0}, base);
    GameObject* slave = Make("Slave", {4, 1, 2});
    slave->transform().SetRotation(Math::Euler(10, 70, 5));
    auto* a = wheel->AddComponent<Animate>();
    a->isMasterWheel = true;
    a->speed = 90;
    a->listOfSlaves.emplace_back(&slave->transform());
    const engine::Quat start = wheel->transform().rotation();
    world.RunFrames(50, STEP);  // one second
    const engine::Quat expected = start * Math::AngleAxis(-90, Math::Right());
    EXPECT_LT(Math::Angle(wheel->transform().rotation(), expected), 0.05f);
    EXPECT_LT(Math::Angle(slave->transform().rotation(), wheel->transform().rotation()), 0.01f);
    EXPECT_NEAR(glm::length(slave->transform().position() - Vec3(4, 1, 2)), 0, 1e-5f);
}

TEST_F(AnimatedPropsTest, APlainAnimateOnlyDragsItsSlavePivotOntoItsPivot) {
    GameObject* self = Make("Rod", {0, 0, 0});
    GameObject* pin = Make("Pin", {3, 2, 1});
    GameObject* end = Make("End", {9, 9, 9});
    auto* a = self->AddComponent<Animate>();
    a->speed = 90;
    a->pivot = &pin->transform();
    a->slavePivot = &end->transform();
    world.RunFrames(10, STEP);
    EXPECT_NEAR(glm::length(end->transform().position() - Vec3(3, 2, 1)), 0, 1e-5f);
    EXPECT_LT(Math::Angle(self->transform().rotation(), Math::Identity()), 1e-3f);
}

TEST_F(AnimatedPropsTest, AnAxisLinkFollowsOnlyTheAxesItsFactorsLetThrough) {
    struct Case {
        bool global;
        Vec3 factors;
        Vec3 expected;  // the slave's displacement for a pivot move of (2, 3, -1)
    };
    for (Case c : {Case{true, {0, 1, 0}, {0, 3, 0}}, Case{true, {1, -1, 0.5f}, {2, -3, -0.5f}},
                   Case{false, {0, 1, 0}, {0, 3, 0}}}) {
        SCOPED_TRACE(c.global);
        GameObject* parent = Make("Frame", {100, 0, 0});
        GameObject* pivot = Make("Crank", {101, 1, 1}, parent);
        GameObject* slave = Make("Piston", {105, 4, 0}, parent);
        auto* link = Make("Link", {0, 0, 0})->AddComponent<AnimateAxis>();
        link->axisToAnimate = c.factors;
        link->global = c.global;
        link->pivot = &pivot->transform();
        link->slavePivot = &slave->transform();
        world.Step(STEP);
        pivot->transform().SetPosition(pivot->transform().position() + Vec3(2, 3, -1));
        world.Step(STEP);
        EXPECT_NEAR(glm::length(slave->transform().position() - Vec3(105, 4, 0) - c.expected), 0, 1e-4f);
    }
}

TEST_F(AnimatedPropsTest, ResetEulerZeroesTheScaledAnglesOnlyPastHalfATurnOfYaw) {
    GameObject* arm = Make("Arm", {0, 0, 0});
    auto* reset = arm->AddComponent<ResetEuler>();
    reset->axisToReset = {1, 0, 1};
    arm->transform().SetLocalEulerAngles({20, 170, 30});
    world.Step(STEP);
    EXPECT_NEAR(arm->transform().localEulerAngles().y, 170, 1e-3f);
    arm->transform().SetLocalEulerAngles({20, 200, 30});
    world.Step(STEP);
    const Vec3 e = arm->transform().localEulerAngles();
    EXPECT_NEAR(e.x, 20, 1e-3f);
    EXPECT_NEAR(e.y, 0, 1e-3f);
    EXPECT_NEAR(e.z, 30, 1e-3f);
}

TEST_F(AnimatedPropsTest, RotationIsTransmittedAndLookAtAimsWithOrWithoutADerivedUp) {
    GameObject* driver = Make("Driver", {0, 0, 0});
    GameObject* driven = Make("Driven", {5, 0, 0});
    auto* transmit = Make("Transmit", {0, 0, 0})->AddComponent<AnimateTransmitRotation>();
    transmit->pivot = &driver->transform();
    transmit->slavePivot = &driven->transform();
    driver->transform().SetRotation(Math::Euler(15, 40, 0));

    GameObject* target = Make("Target", {0, 10, 10});
    target->transform().SetRotation(Math::Euler(0, 0, 90));
    GameObject* plain = Make("Plain", {0, 0, 0});
    plain->AddComponent<AnimateLookAt>()->pivotLookAt = &target->transform();
    GameObject* derived = Make("Derived", {0, 0, 0});
    auto* look = derived->AddComponent<AnimateLookAt>();
    look->pivotLookAt = &target->transform();
    look->defaultOne = false;

    world.Step(STEP);
    EXPECT_LT(Math::Angle(driven->transform().rotation(), driver->transform().rotation()), 0.01f);
    const Vec3 aim = glm::normalize(Vec3(0, 10, 10));
    EXPECT_GT(glm::dot(plain->transform().forward(), aim), 0.9999f);
    EXPECT_GT(glm::dot(derived->transform().forward(), aim), 0.9999f);
    // The derived up comes from the target's frame, which is rolled 90 degrees: the two aims differ in roll.
    EXPECT_GT(Math::Angle(plain->transform().rotation(), derived->transform().rotation()), 30);
}

}  // namespace
}  // namespace ringline::test
