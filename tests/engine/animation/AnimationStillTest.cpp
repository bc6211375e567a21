// A held animation (speed 0) leaves its objects untouched frame after frame, so what is drawn from them counts
// as still; it takes hold again when code moves them, and writes every frame once it plays on.
#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine::test {
namespace {

TEST(AnimationStillTest, AHeldStateWritesOnlyWhenItsValueOrItsTargetChanged) {
    World world;
    GameObject* body = GameObject::Create("Body");
    GameObject* wheel = GameObject::Create("Wheel01", body);
    auto* anim = body->AddComponent<Animation>();
    auto clip = AnimationClip::Create("Spin", WrapMode::Loop);
    clip->SetCurve("Wheel01", AnimatedProperty::LocalEulerAngles, {{0, Vec3(0)}, {1, Vec3(360, 0, 0)}});
    anim->AddClip(clip);
    AnimationState* s = anim->GetState("Spin");
    ASSERT_NE(s, nullptr);
    s->time = 0.25f;
    s->speed = 0.0f;
    world.RunFrames(2, 0.125f);
    const Quat held = wheel->transform().localRotation();
    const std::uint64_t version = wheel->transform().version();
    world.RunFrames(4, 0.125f);
    EXPECT_EQ(wheel->transform().version(), version);

    wheel->transform().SetLocalEulerAngles(Vec3(10, 0, 0));
    world.Step(0.125f);
    EXPECT_NEAR(glm::dot(wheel->transform().localRotation(), held), 1.0f, 1e-6f);

    s->speed = 1.0f;
    for (int i = 0; i < 3; ++i) {
        const std::uint64_t before = wheel->transform().version();
        world.Step(0.125f);
        EXPECT_NE(wheel->transform().version(), before);
    }
}

}  // namespace
}  // namespace engine::test
