/*
 * Checks how animation curves are sampled and how a clip maps playing time into its length. Tables
 * of times and expected values cover linear and stepped keys and the wrap modes, including times
 * before the start and past the end. Rotation is tested both as quaternions and as Euler angles,
 * since the two take different paths between the same kinds of keys.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"

namespace engine::test {
namespace {

TEST(AnimationCurveTest, LinearAndSteppedSamplingAtAndBetweenKeys) {
    // Keys given out of order: the curve sorts them.
    const std::vector<Keyframe> keys{{2.0f, Vec3(10, 0, 0)}, {0.0f, Vec3(0, 0, 0)}, {1.0f, Vec3(2, 4, 0)}};
    const AnimationCurve linear("", AnimatedProperty::LocalPosition, keys);
    const AnimationCurve stepped("", AnimatedProperty::LocalPosition, keys, Interpolation::Stepped);
    struct Case {
        float time;
        Vec3 linear;
        Vec3 stepped;
    };
    // Before the first key and after the last, the end values hold. At 1.25 the linear curve is a
    // quarter of the way from (2, 4, 0) to (10, 0, 0): 2 + 0.25 × 8 = 4 and 4 - 0.25 × 4 = 3. The
    // stepped curve keeps the earlier key until the next is reached, so 1.999 still gives (2, 4,
    // 0).
    const Case cases[] = {
        {-1.0f, {0, 0, 0}, {0, 0, 0}},   {0.0f, {0, 0, 0}, {0, 0, 0}},    {0.5f, {1, 2, 0}, {0, 0, 0}},
        {1.0f, {2, 4, 0}, {2, 4, 0}},    {1.25f, {4, 3, 0}, {2, 4, 0}},  {1.999f, {9.992f, 0.004f, 0}, {2, 4, 0}},
        {2.0f, {10, 0, 0}, {10, 0, 0}},  {5.0f, {10, 0, 0}, {10, 0, 0}},
    };
    for (const Case& c : cases) {
        const Vec3 l(linear.Evaluate(c.time));
        const Vec3 s(stepped.Evaluate(c.time));
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(l[i], c.linear[i], 1e-3f) << "linear at " << c.time << " axis " << i;
            EXPECT_NEAR(s[i], c.stepped[i], 1e-5f) << "stepped at " << c.time << " axis " << i;
        }
    }
    // The largest key time, although that key was given first.
    EXPECT_FLOAT_EQ(linear.endTime(), 2.0f);
}

TEST(AnimationCurveTest, RotationCurvesSlerpAlongTheShortArcWhileEulerCurvesTurnTheWholeWay) {
    const AnimationCurve quat("", AnimatedProperty::LocalRotation,
                              {{0.0f, Math::Identity()}, {1.0f, Math::Euler(0, 90, 0)}});
    const Vec4 v = quat.Evaluate(0.5f);
    // Evaluate returns the quaternion as x, y, z, w, but this constructor takes w first.
    const Quat q(v.w, v.x, v.y, v.z);
    EXPECT_NEAR(Math::Angle(q, Math::Euler(0, 45, 0)), 0.0f, 0.05f);
    // The result must stay a unit quaternion to be usable as a rotation.
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);

    // 0 to 360 degrees: a quaternion curve would not move at all, the Euler curve passes 180.
    const AnimationCurve euler("", AnimatedProperty::LocalEulerAngles, {{0.0f, Vec3(0)}, {1.0f, Vec3(360, 0, 0)}});
    EXPECT_NEAR(euler.Evaluate(0.5f).x, 180.0f, 1e-4f);
    EXPECT_NEAR(euler.Evaluate(0.25f).x, 90.0f, 1e-4f);
}

TEST(AnimationClipTest, WrapModesMapPlayingTimeIntoTheClip) {
    auto clip = AnimationClip::Create("c");
    clip->SetCurve("", AnimatedProperty::LocalPosition, {{0.0f, Vec3(0)}, {2.0f, Vec3(1)}});
    ASSERT_FLOAT_EQ(clip->length(), 2.0f);
    struct Case {
        WrapMode mode;
        float time;
        float wrapped;
    };
    // The clip is 2 s long. Loop takes the remainder, so 2.0 wraps to 0 and -0.5 to 1.5. PingPong
    // repeats every 4 s and runs backwards in the second half: 2.5 gives 4 - 2.5 = 1.5. Once and
    // ClampForever both hold the time between 0 and 2.
    const Case cases[] = {
        {WrapMode::Loop, 0.5f, 0.5f},         {WrapMode::Loop, 2.0f, 0.0f},
        {WrapMode::Loop, 4.5f, 0.5f},         {WrapMode::Loop, -0.5f, 1.5f},
        {WrapMode::PingPong, 1.5f, 1.5f},     {WrapMode::PingPong, 2.5f, 1.5f},
        {WrapMode::PingPong, 4.25f, 0.25f},   {WrapMode::PingPong, -0.5f, 0.5f},
        {WrapMode::Once, 3.0f, 2.0f},         {WrapMode::Once, -1.0f, 0.0f},
        {WrapMode::ClampForever, 9.0f, 2.0f}, {WrapMode::ClampForever, 1.0f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(clip->WrapTime(c.time, c.mode), c.wrapped, 1e-5f)
            << "mode " << static_cast<int>(c.mode) << " at " << c.time;

    // Setting a curve for the same path and property replaces it; an explicit length wins.
    clip->SetCurve("", AnimatedProperty::LocalPosition, {{0.0f, Vec3(0)}, {4.0f, Vec3(1)}});
    EXPECT_EQ(clip->curves().size(), 1u);
    EXPECT_FLOAT_EQ(clip->length(), 4.0f);
    // Shorter than the last key at 4 s, and still the length that counts.
    clip->SetLength(3.0f);
    EXPECT_FLOAT_EQ(clip->length(), 3.0f);
    // With no curves the length is 0, and looping must give 0 instead of a remainder by zero.
    EXPECT_FLOAT_EQ(AnimationClip("empty", WrapMode::Loop).WrapTime(5.0f), 0.0f);
}

}  // namespace
}  // namespace engine::test
