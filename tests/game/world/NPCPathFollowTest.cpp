#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/NPCPathFollow.h"

namespace ringline::test {
namespace {

using engine::GameObject;
using engine::Vec3;

constexpr float STEP = 0.02f;

class NPCPathFollowTest : public ::testing::Test {
  protected:
    engine::World world;
    NPCPath* path = nullptr;
    std::vector<WayPoint*> points;

    // Way-points 0, 1, 2 on a triangle with 20 m sides.
    void SetUp() override {
        GameObject* root = GameObject::Create("Path");
        path = root->AddComponent<NPCPath>();
        for (Vec3 p : {Vec3(0, 0, 0), Vec3(20, 0, 0), Vec3(10, 0, 17.32f)}) {
            GameObject* marker = GameObject::Create("WayPoint", root);
            marker->transform().SetPosition(p);
            marker->AddComponent<engine::MeshRenderer>(engine::MeshFactory::Shared(engine::MeshFactory::Primitive::Cube),
                                                       engine::Material::Create());
            points.push_back(marker->AddComponent<WayPoint>());
            path->listOfWayPoint.emplace_back(points.back());
        }
    }
    NPCPathFollow* Follower(Vec3 at, float speed, bool reverse, bool smooth = false) {
        GameObject* car = GameObject::Create("Car");
        car->transform().SetPosition(at);
        auto* f = car->AddComponent<NPCPathFollow>();
        f->npcPath = path;
        f->speed = speed;
        f->reverse = reverse;
        f->smooth = smooth;
        f->rotationSpeed = 5;
        f->wayPointArrivedDistance = 0.5f;
        return f;
    }
    // Targets in the order the follower takes them, over the given number of steps.
    std::vector<int> Targets(NPCPathFollow& f, int steps) {
        std::vector<int> seen{f.wayPointIndex};
        for (int i = 0; i < steps; ++i) {
            world.Step(STEP);
            if (f.wayPointIndex != seen.back()) seen.push_back(f.wayPointIndex);
        }
        return seen;
    }
};

TEST_F(NPCPathFollowTest, LoopsForwardsAndBackwardsThroughTheWayPoints) {
    // Direct aiming turns the back to the target, so a negative speed drives towards it.
    NPCPathFollow* forward = Follower({0, 0, -5}, -10, false);
    NPCPathFollow* backward = Follower({0, 0, -5}, -10, true);
    world.Step(STEP);  // Start puts the reverse follower on the last way-point
    EXPECT_EQ(Targets(*forward, 2 * 330), (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1}));
    EXPECT_EQ(backward->wayPointIndex, 2);
    EXPECT_FALSE(forward->stopMove);
}

TEST_F(NPCPathFollowTest, ReverseFollowerTargetsTheLastWayPointFirst) {
    NPCPathFollow* backward = Follower({10, 0, 25}, -10, true);
    world.Step(STEP);
    const std::vector<int> targets = Targets(*backward, 2 * 330);
    ASSERT_GE(targets.size(), 5u);
    EXPECT_EQ(std::vector<int>(targets.begin(), targets.begin() + 5), (std::vector<int>{2, 1, 0, 2, 1}));
    EXPECT_GT(points[0]->transform().GetComponent<engine::MeshRenderer>() != nullptr, 0);
    EXPECT_FALSE(points[0]->GetComponent<engine::MeshRenderer>()->enabled());
}

TEST_F(NPCPathFollowTest, APausePointHoldsAFollowerOnceWhereItBecomesTheTargetUntilTheNextArrivalReArmsIt) {
    points[1]->isPausePoint = true;
    points[1]->pauseTime = 2;
    NPCPathFollow* f = Follower({0, 0, 0.2f}, -10, false);  // reaches way-point 0 at once
    world.Step(STEP);
    ASSERT_EQ(f->wayPointIndex, 1);
    world.Step(STEP);
    EXPECT_TRUE(f->stopMove);
    const Vec3 held = f->transform().position();
    world.RunFrames(95, STEP);  // 1.9 s more
    EXPECT_TRUE(f->stopMove);
    EXPECT_NEAR(glm::length(f->transform().position() - held), 0, 1e-5f);
    world.RunFrames(10, STEP);
    EXPECT_FALSE(f->stopMove);
    // On to way-point 1 (20 m at 10 m/s) without a second pause in this lap, then to 2.
    world.RunFrames(110, STEP);
    EXPECT_EQ(f->wayPointIndex, 2);
    EXPECT_FALSE(f->stopMove);
    // Reaching 1 cleared the flag of 0 only; reaching 2 clears that of 1, so the next lap pauses again.
    EXPECT_TRUE(points[1]->alreadyStopHere);
    EXPECT_EQ(Targets(*f, 250), (std::vector<int>{2, 0, 1}));
    EXPECT_TRUE(points[1]->alreadyStopHere);
    EXPECT_TRUE(f->stopMove);
}

TEST_F(NPCPathFollowTest, FollowersShareThePauseFlagSoOnlyTheFirstPauses) {
    points[1]->isPausePoint = true;
    points[1]->pauseTime = 2;
    NPCPathFollow* first = Follower({0, 0, 0.2f}, -10, false);
    NPCPathFollow* second = Follower({0, 0, 0.2f}, -10, false);
    world.RunFrames(2, STEP);
    EXPECT_TRUE(first->stopMove);
    EXPECT_FALSE(second->stopMove);
    world.RunFrames(50, STEP);
    EXPECT_TRUE(first->stopMove);
    EXPECT_GT(glm::length(second->transform().position() - first->transform().position()), 5);
}

TEST_F(NPCPathFollowTest, ADirectFollowerWithPositiveSpeedDrivesAwayAndNeverArrives) {
    NPCPathFollow* f = Follower({0, 0, -5}, 10, false);
    world.RunFrames(200, STEP);
    EXPECT_EQ(f->wayPointIndex, 0);
    EXPECT_GT(glm::length(f->transform().position()), 30);
}

TEST_F(NPCPathFollowTest, ASmoothFollowerTurnsTowardsItsTargetAndArrives) {
    NPCPathFollow* f = Follower({0, 0, -10}, 8, false, true);
    f->transform().SetRotation(engine::Math::Euler(0, 90, 0));  // facing +X, the target is ahead-left
    world.RunFrames(2 * 50, STEP);
    EXPECT_NE(f->wayPointIndex, 0);
}

TEST_F(NPCPathFollowTest, AOneWayPointPathKeepsItsTarget) {
    path->listOfWayPoint.resize(1);
    NPCPathFollow* f = Follower({0, 0, -3}, -5, false);
    world.RunFrames(100, STEP);
    EXPECT_EQ(f->wayPointIndex, 0);
}

}  // namespace
}  // namespace ringline::test
