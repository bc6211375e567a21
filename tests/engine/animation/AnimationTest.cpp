#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine::test {
namespace {

// A body with one wheel below it; the frame length is chosen so times add up exactly in binary.
class AnimationTest : public ::testing::Test {
  protected:
    static constexpr float FRAME = 0.125f;

    void SetUp() override {
        body = GameObject::Create("Body");
        wheel = GameObject::Create("Wheel01", body);
        anim = body->AddComponent<Animation>();
    }

    // One turn of the wheel about x per second, looping.
    std::shared_ptr<AnimationClip> Spin() {
        auto c = AnimationClip::Create("AnimationWheels", WrapMode::Loop);
        c->SetCurve("Wheel01", AnimatedProperty::LocalEulerAngles, {{0, Vec3(0)}, {1, Vec3(360, 0, 0)}});
        return c;
    }
    // Moves the wheel from (0,0,0) to (x,0,0) over one second.
    std::shared_ptr<AnimationClip> Slide(std::string name, float x, WrapMode mode = WrapMode::Once) {
        auto c = AnimationClip::Create(std::move(name), mode);
        c->SetCurve("Wheel01", AnimatedProperty::LocalPosition, {{0, Vec3(0)}, {1, Vec3(x, 0, 0)}});
        return c;
    }
    // The wheel's spin angle in degrees, read from its rotation (0..360).
    float WheelAngle() const {
        const Quat q = wheel->transform().localRotation();
        float a = 2.0f * std::atan2(q.x, q.w) * Math::Rad2Deg;
        if (a < 0) a += 360.0f;
        if (a >= 359.99f) a -= 360.0f;
        return a;
    }
    float WheelX() const { return wheel->transform().localPosition().x; }
    void Frames(int n) { world.RunFrames(n, FRAME); }

    World world;
    GameObject* body = nullptr;
    GameObject* wheel = nullptr;
    Animation* anim = nullptr;
};

TEST_F(AnimationTest, LoopingStateTurnsTheChildAndWrapsAtTheLoopEdge) {
    anim->AddClip(Spin());
    anim->playAutomatically = false;
    ASSERT_TRUE(anim->Play("AnimationWheels"));
    Frames(2);
    EXPECT_NEAR(WheelAngle(), 90.0f, 0.01f);
    Frames(8);  // 1.25 s: past the loop edge
    EXPECT_NEAR(WheelAngle(), 90.0f, 0.01f);
    EXPECT_NEAR((*anim)["AnimationWheels"]->WrappedTime(), 0.25f, 1e-5f);
    EXPECT_TRUE(anim->IsPlaying("AnimationWheels"));
}

TEST_F(AnimationTest, SpeedScalesPlaybackZeroHoldsAndNegativeRunsBackwards) {
    // The default clip plays at Start, as the locomotive's wheel state does.
    anim->AddClip(Spin());
    AnimationState* s = anim->GetState("AnimationWheels");
    ASSERT_NE(s, nullptr);
    s->speed = 0.0f;
    Frames(4);
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_NEAR(WheelAngle(), 0.0f, 0.01f);

    s->speed = 2.0f;
    Frames(1);
    EXPECT_NEAR(WheelAngle(), 90.0f, 0.01f);

    s->speed = -1.0f;
    Frames(3);  // 0.25 - 0.375 = -0.125: wraps to 0.875 of the turn
    EXPECT_NEAR(WheelAngle(), 315.0f, 0.01f);

    // Playing the state again (the drive does it every step) keeps its time.
    anim->Play();
    EXPECT_NEAR(s->time, -0.125f, 1e-5f);
}

TEST_F(AnimationTest, TimeScaleZeroFreezesPlayback) {
    anim->AddClip(Spin());
    Frames(1);
    Time::timeScale = 0.0f;
    Frames(5);
    EXPECT_NEAR(WheelAngle(), 45.0f, 0.01f);
    Time::timeScale = 1.0f;
    Frames(1);
    EXPECT_NEAR(WheelAngle(), 90.0f, 0.01f);
}

TEST_F(AnimationTest, OnceHoldsTheLastPoseAndStopsPingPongTurnsBack) {
    anim->AddClip(Slide("Open", 2.0f));
    Frames(4);
    EXPECT_NEAR(WheelX(), 1.0f, 1e-5f);
    Frames(6);
    EXPECT_NEAR(WheelX(), 2.0f, 1e-5f);
    EXPECT_FALSE(anim->isPlaying());
    // Stopped means rewound: the next Play starts from the beginning.
    EXPECT_FLOAT_EQ(anim->GetState("Open")->time, 0.0f);
    anim->Play("Open");
    Frames(2);
    EXPECT_NEAR(WheelX(), 0.5f, 1e-5f);

    anim->AddClip(Slide("Swing", 4.0f, WrapMode::PingPong));
    anim->Play("Swing");
    EXPECT_FALSE(anim->IsPlaying("Open"));
    Frames(10);  // 1.25 s: on the way back
    EXPECT_NEAR(WheelX(), 3.0f, 1e-5f);
}

TEST_F(AnimationTest, SteppedKeysJumpAtTheirTimes) {
    auto c = AnimationClip::Create("Signal", WrapMode::ClampForever);
    c->SetCurve("Wheel01", AnimatedProperty::LocalScale, {{0, Vec3(1)}, {0.5f, Vec3(2)}, {1, Vec3(3)}},
                Interpolation::Stepped);
    anim->AddClip(c);
    const float expected[] = {1, 1, 1, 2, 2, 2, 2, 3, 3, 3};
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        EXPECT_FLOAT_EQ(wheel->transform().localScale().y, expected[i]) << "frame " << i + 1;
    }
    EXPECT_TRUE(anim->isPlaying());
}

TEST_F(AnimationTest, CrossFadeBlendsTheTwoStatesAndStopsTheOldOne) {
    auto left = Slide("Left", 0.0f, WrapMode::ClampForever);
    left->SetCurve("Wheel01", AnimatedProperty::LocalPosition, {{0, Vec3(-4, 0, 0)}});
    auto right = Slide("Right", 0.0f, WrapMode::ClampForever);
    right->SetCurve("Wheel01", AnimatedProperty::LocalPosition, {{0, Vec3(4, 0, 0)}});
    anim->AddClip(left);
    anim->AddClip(right);
    Frames(1);
    EXPECT_NEAR(WheelX(), -4.0f, 1e-5f);

    ASSERT_TRUE(anim->CrossFade("Right", 1.0f));
    Frames(4);  // half way
    EXPECT_NEAR(anim->GetState("Left")->weight, 0.5f, 1e-5f);
    EXPECT_NEAR(anim->GetState("Right")->weight, 0.5f, 1e-5f);
    EXPECT_NEAR(WheelX(), 0.0f, 1e-5f);
    Frames(2);
    EXPECT_NEAR(WheelX(), 2.0f, 1e-5f);
    Frames(2);
    EXPECT_NEAR(WheelX(), 4.0f, 1e-5f);
    EXPECT_FALSE(anim->IsPlaying("Left"));
    EXPECT_TRUE(anim->IsPlaying("Right"));
    EXPECT_FLOAT_EQ(anim->GetState("Right")->weight, 1.0f);
}

TEST_F(AnimationTest, FadingInFromNothingBlendsFromThePoseTheObjectHad) {
    wheel->transform().SetLocalPosition({10, 0, 0});
    auto c = AnimationClip::Create("Dock", WrapMode::ClampForever);
    c->SetCurve("Wheel01", AnimatedProperty::LocalPosition, {{0, Vec3(0)}});
    anim->playAutomatically = false;
    anim->AddClip(c);
    anim->CrossFade("Dock", 1.0f);
    Frames(2);
    EXPECT_NEAR(WheelX(), 7.5f, 1e-5f);
}

TEST_F(AnimationTest, UnknownStatesAndMissingChildrenAreReportedNotFatal) {
    LogCapture log;
    anim->playAutomatically = false;
    EXPECT_FALSE(anim->Play());
    EXPECT_FALSE(anim->Play("Nothing"));
    EXPECT_FALSE(anim->CrossFade("Nothing", 0.5f));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Animation on Body: no state named Nothing"));

    auto c = AnimationClip::Create("Lost", WrapMode::Loop);
    c->SetCurve("Missing/Child", AnimatedProperty::LocalPosition, {{0, Vec3(0)}, {1, Vec3(1)}});
    c->SetCurve("Wheel01", AnimatedProperty::LocalPosition, {{0, Vec3(0)}, {1, Vec3(1)}});
    anim->AddClip(c);
    anim->Play("Lost");
    Frames(4);
    EXPECT_NEAR(WheelX(), 0.5f, 1e-5f);
    EXPECT_EQ(log.Count(LogLevel::Error), 4u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Animation on Body: no child at path Missing/Child"));
}

TEST_F(AnimationTest, AClonePlaysOnItsOwnChildren) {
    anim->AddClip(Spin());
    Frames(2);
    GameObject* copy = Object::Instantiate(*body);
    Transform* copyWheel = copy->transform().Find("Wheel01");
    ASSERT_NE(copyWheel, nullptr);
    copy->GetComponent<Animation>()->GetState("AnimationWheels")->speed = 0.0f;
    Frames(2);
    EXPECT_NEAR(WheelAngle(), 180.0f, 0.01f);
    EXPECT_NEAR(Math::Angle(copyWheel->localRotation(), Math::Euler(90, 0, 0)), 0.0f, 0.05f);
}

}  // namespace
}  // namespace engine::test
