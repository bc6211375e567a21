// The rail guide's flange-climb rule: a lateral load over the Nadal limit releases the vehicle only
// when it lasts the climb time; shorter bursts with relief between them never add up.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PhysicsFixtures.h"
#include "engine/core/World.h"
#include "engine/physics/GuidePath.h"
#include "engine/physics/RailGuide.h"
#include "engine/physics/WheelContact.h"

namespace engine::test {
namespace {

constexpr float G = 9.81f;
constexpr float MASS = 1000.0f;

// A straight track along +Z at ground height.
class StraightPath final : public GuidePath {
  public:
    static constexpr float START = -200.0f;
    GuideFrame Project(Vec3 p, float) const override { return FrameAt(p.z - START); }
    GuideFrame FrameAt(float distance) const override {
        GuideFrame f;
        f.distance = distance;
        f.point = Vec3(0, 0, START + distance);
        return f;
    }
    float Length() const override { return -2 * START; }
    bool IsClosed() const override { return false; }
};

// Pushes the body sideways in the fixed steps its pattern marks, one entry per step.
class SidePusher final : public Behaviour {
    RINGLINE_COMPONENT(SidePusher)
  public:
    std::vector<bool> pattern;
    float force = 0;
    std::size_t step = 0;
    void FixedUpdate() override {
        if (step < pattern.size() && pattern[step]) GetComponent<RigidBody>()->AddForce(Vec3(force, 0, 0));
        ++step;
    }
};

// A 1 t car on four wheels with a bogie point over each axle, settled on the track.
struct GuidedCar {
    GameObject* root;
    RailGuide* guide;
    SidePusher* pusher;

    GuidedCar() {
        MakeGround("Rails", 400);
        root = GameObject::Create("Car");
        root->transform().SetPosition(Vec3(0, 0.45f, 0));
        root->AddComponent<RigidBody>()->SetMass(MASS);
        GameObject* shell = GameObject::Create("Shell", root);
        shell->transform().SetLocalPosition(Vec3(0, 0.5f, 0));
        shell->AddComponent<BoxCollider>()->SetSize(Vec3(2, 0.5f, 4));
        const float spring = MASS * G / (4 * 0.05f);
        for (float x : {-0.7f, 0.7f})
            for (float z : {-1.5f, 1.5f}) {
                GameObject* w = GameObject::Create("Wheel", root);
                w->transform().SetLocalPosition(Vec3(x, 0, z));
                auto* wheel = w->AddComponent<WheelContact>();
                wheel->radius = 0.3f;
                wheel->suspensionDistance = 0.2f;
                wheel->spring = spring;
                wheel->damper = std::sqrt(spring * MASS / 4);
            }
        guide = root->AddComponent<RailGuide>();
        guide->path = std::make_shared<StraightPath>();
        guide->bogiePoints = {Vec3(0, -0.45f, 1.5f), Vec3(0, -0.45f, -1.5f)};
        pusher = root->AddComponent<SidePusher>();
    }
};

// Steps on, steps off, repeated.
std::vector<bool> Bursts(int on, int off, int repeats) {
    std::vector<bool> out;
    for (int r = 0; r < repeats; ++r) {
        out.insert(out.end(), static_cast<std::size_t>(on), true);
        out.insert(out.end(), static_cast<std::size_t>(off), false);
    }
    return out;
}

TEST(RailGuideTest, FlangeClimbBurstsShorterThanTheClimbTimeNeverReleaseTheGuide) {
    // Well over the limit: each bogie holds half of it against about 2.5 kN on its flange-side wheel.
    constexpr float PUSH = 20000.0f;
    struct Case {
        const char* what;
        std::vector<bool> pattern;
        bool released;
    };
    const Case cases[] = {
        {"two-step bursts with a step of relief", Bursts(2, 1, 30), false},
        {"two-step bursts with longer relief", Bursts(2, 5, 10), false},
        {"single steps", Bursts(1, 1, 40), false},
        // The same load held past the climb time does climb: the bursts above are really over the limit.
        {"one three-step burst", Bursts(3, 0, 1), true},
        {"held", Bursts(40, 0, 1), true},
    };
    for (const Case& c : cases) {
        World world;
        GuidedCar car;
        ASSERT_EQ(car.guide->flangeClimbTime, 0.05f);
        world.RunFrames(50, 0.02f);  // settle
        ASSERT_TRUE(car.guide->isGuided()) << c.what;
        car.pusher->force = PUSH;
        car.pusher->pattern = c.pattern;
        car.pusher->step = 0;
        for (std::size_t i = 0; i < c.pattern.size() + 5 && car.guide->isGuided(); ++i) {
            world.Step(0.02f);
            if (i < c.pattern.size() && c.pattern[i]) {
                // The push really is beyond the limit while it lasts.
                EXPECT_GT(std::fabs(car.guide->LateralForce(0)), car.guide->NadalLimit() * MASS * G / 4)
                    << c.what;
            }
        }
        EXPECT_EQ(!car.guide->isGuided(), c.released) << c.what << ": " << car.guide->releaseReason();
        if (c.released) {
            EXPECT_NE(car.guide->releaseReason().find("flange climb"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace engine::test
