#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/Animation.h"
#include "engine/core/Log.h"
#include "tests/game/locomotive/LocomotiveFixture.h"

namespace ringline::test {
namespace {

using namespace engine;

class WheelAnimationTest : public LocomotiveFixture {
  protected:
    // A locomotive whose front wheel visual turns once a clip second by the state "AnimationWheels".
    TrainEngine* Animated(float factor) {
        TrainEngine* e = MakeLocomotive();
        e->startOnSafeBreak = false;
        e->useWheelTransformAnimation = true;
        e->animationSpeedFactor = factor;
        auto clip = AnimationClip::Create("Turn", WrapMode::Loop);
        clip->SetCurve("VisualBogieFront", AnimatedProperty::LocalEulerAngles,
                       {{0, Vec3(0)}, {1, Vec3(360, 0, 0)}});
        auto* anim = e->gameObject().AddComponent<Animation>();
        anim->AddClip(clip, TrainEngine::WHEEL_ANIMATION_STATE);
        e->animationWheels = anim;
        return e;
    }
    static AnimationState& State(TrainEngine& e) {
        return *e.animationWheels->GetState(TrainEngine::WHEEL_ANIMATION_STATE);
    }
    // The wheel turns about its x axis only: read the angle from the rotation itself.
    static float WheelAngle(TrainEngine& e) {
        const Quat q = e.listOfWheels[0]->localRotation();
        return 2.0f * std::atan2(q.x, q.w) * Math::Rad2Deg;
    }
};

TEST_F(WheelAnimationTest, PlaybackSpeedFollowsTheTrainsShareOfTopSpeedAndTheWheelsTurnByIt) {
    TrainEngine* e = Animated(2);
    Step();
    EXPECT_FLOAT_EQ(State(*e).speed, 0.0f) << "set-up holds the wheels";
    // 60 of 120 km/h with factor 2: one clip second per second. The wheels see the speed measured
    // in the step before.
    SetSpeed(*e, 60 / 3.6f);
    Step(2);
    EXPECT_NEAR(State(*e).speed, 2.0f * 60 / 120, 1e-3f);
    EXPECT_TRUE(e->animationWheels->IsPlaying(TrainEngine::WHEEL_ANIMATION_STATE));
    const float before = WheelAngle(*e);
    Step(12);
    EXPECT_NEAR(Math::DeltaAngle(before, WheelAngle(*e)), 360.0f * 12 * STEP, 0.5f);
    // A quarter of top speed turns half as fast.
    SetSpeed(*e, 30 / 3.6f);
    Step(2);
    EXPECT_NEAR(State(*e).speed, 2.0f * 30 / 120, 1e-3f);
}

TEST_F(WheelAnimationTest, TheSafeBrakeStopsTheWheelsWhereTheyStandAndReleaseGoesOnFromThere) {
    TrainEngine* e = Animated(2);
    Step();
    SetSpeed(*e, 60 / 3.6f);
    Step(10);
    const float time = State(*e).time;
    const float angle = WheelAngle(*e);
    ASSERT_GT(time, 0.1f);
    e->OnButtonSafeBrakeClick();
    EXPECT_FALSE(e->animationWheels->isPlaying());
    Step(5);
    EXPECT_FLOAT_EQ(WheelAngle(*e), angle) << "stopped wheels keep their pose";
    e->OnButtonSafeBrakeClick();
    Step();
    // Carried on from the stopped angle, one step further, not snapped back to the clip's start.
    EXPECT_NEAR(Math::DeltaAngle(angle, WheelAngle(*e)), 360.0f * STEP, 0.5f);
}

TEST_F(WheelAnimationTest, AMissingWheelStateIsReportedOnceAndTheDriveGoesOn) {
    LogCapture log;
    TrainEngine* e = MakeLocomotive();
    e->startOnSafeBreak = false;
    e->useWheelTransformAnimation = true;
    e->animationWheels = e->gameObject().AddComponent<Animation>();
    Step();
    e->sliderThrottle->SetValue(1);
    SetSpeed(*e, 10);
    Step(5);
    EXPECT_EQ(log.Lines(LogLevel::Error).size(), 1u);
    EXPECT_GT(e->currentRPM, 0.0f);
}

}  // namespace
}  // namespace ringline::test
