#include <gtest/gtest.h>

#include <cmath>

#include "content/consists/RunningGearAnimation.h"
#include "engine/animation/Animation.h"
#include "tests/content/consists/ConsistRig.h"

namespace content::test {
namespace {

using namespace engine;

// The angle a wheel set has turned about its axle, from its rotation in the bogie frame.
float AxleAngle(const Transform& set) {
    const Quat q = glm::inverse(Math::Euler(0, 180, 0)) * set.localRotation();
    return 2.0f * std::atan2(q.x, q.w) * Math::Rad2Deg;
}

// Where the crank pin of a wheel set is in the world, from the set's own pose.
Vec3 PinInWorld(const Transform& set, float side, float phase, const VehicleSpec& v) {
    return set.TransformPoint(Math::Euler(phase, 0, 0) *
                              Vec3(-side, 0, RunningGearAnimation::CRANK_SHARE * v.wheelRadius));
}

class RunningGearTest : public ::testing::TestWithParam<const char*> {};

TEST_P(RunningGearTest, WheelsTurnAtTheRollingRateAndTheRodsStayOnTheirCrankPins) {
    const ConsistDesign& d = *ConsistDesign::Find(GetParam());
    const VehicleSpec& v = d.vehicles.front();
    ConsistRig rig;
    rig.UseStraight(1500);
    rig.Spawn(d.name, 200);
    ringline::TrainEngine& e = *rig.loco;
    ASSERT_TRUE(e.useWheelTransformAnimation);
    ASSERT_TRUE(e.animationWheels);
    rig.ReleaseSafeBrake();
    rig.Controls(1, 0);
    rig.Run(12);
    ASSERT_GT(rig.speed(), 2.0f);

    // Playback speed: the share of top speed, signed by the wheels' rotation, times the factor.
    AnimationState& state = *e.animationWheels->GetState(ringline::TrainEngine::WHEEL_ANIMATION_STATE);
    const float lastSpeed = e.currentSpeed;
    rig.Run(STEP);
    const float sign = e.listOfWheelColliders.front()->rpm() < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(state.speed, sign * e.animationSpeedFactor * lastSpeed / e.maxSpeed, 1e-4f);

    // The sets turn as fast as wheels of their radius roll along the track.
    const Transform& set = *e.transform().Find("Bogie_F/WheelSet_F0");
    const float a0 = AxleAngle(set);
    const float s0 = rig.along();
    rig.Run(5 * STEP);
    const float turned = std::fabs(Math::DeltaAngle(a0, AxleAngle(set))) * Math::Deg2Rad;
    EXPECT_NEAR(turned * v.wheelRadius, std::fabs(rig.along() - s0), 0.06f * std::fabs(rig.along() - s0));

    // Each coupling rod's centre lies midway between its two crank pins, on both sides, on both bogies,
    // and the connecting rod's rear end sits on the driven pin.
    for (const char* b : {"F", "R"}) {
        const Transform& frame = *e.transform().Find(std::string("Bogie_") + b);
        const Transform& a = *frame.Find(std::string("WheelSet_") + b + "0");
        const Transform& c = *frame.Find(std::string("WheelSet_") + b + "1");
        for (float side : {-1.0f, 1.0f}) {
            SCOPED_TRACE(std::string(b) + (side < 0 ? " left" : " right"));
            const float phase = side > 0 ? RunningGearAnimation::SIDE_PHASE : 0.0f;
            const Transform& rod = *frame.Find(std::string("CouplingRod_") + (side < 0 ? "L" : "R"));
            const Vec3 mid = 0.5f * (PinInWorld(a, side * RunningGearAnimation::ROD_SIDE, phase, v) +
                                     PinInWorld(c, side * RunningGearAnimation::ROD_SIDE, phase, v));
            EXPECT_LT(glm::length(rod.position() - mid), 0.01f);
            if (std::string(b) != "F") continue;
            const Transform& main = *frame.Find(std::string("MainRod_") + (side < 0 ? "L" : "R"));
            const Vec3 pin = PinInWorld(a, side * RunningGearAnimation::MAIN_ROD_SIDE, phase, v);
            const Vec3 head = 2.0f * main.position() - pin;
            // The rod runs from the pin through its centre to a crosshead on the cylinder's line.
            EXPECT_LT(
                glm::length(glm::cross(main.TransformDirection(Vec3(0, 0, 1)), glm::normalize(head - pin))),
                0.01f);
            EXPECT_NEAR(frame.InverseTransformPoint(head).y, 0.85f, 0.01f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SteamEngines, RunningGearTest, ::testing::Values("CONVOY_4268", "CONVOY_LK14"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace content::test
