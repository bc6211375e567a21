// A collider that leaves the world while inside a trigger (deactivated, disabled, destroyed, its
// body destroyed) ends the overlap with one exit to each side, before it goes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PhysicsFixtures.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::test {
namespace {

// Every report of every logger in one list, so the order across objects shows, and the lines of
// destroyed objects survive them.
std::vector<std::string> heard;

class SharedLog final : public Behaviour {
    RINGLINE_COMPONENT(SharedLog)
  public:
    void OnTriggerEnter(Collider& other) override {
        heard.push_back(gameObject().name + " enter " + other.name());
    }
    void OnTriggerExit(Collider& other) override {
        heard.push_back(gameObject().name + " exit " + other.name());
    }
};

// A static trigger "Gate" and a body "Train" whose child "Shell" carries its collider, inside the gate.
struct Station {
    World world;
    GameObject* gate = nullptr;
    GameObject* train = nullptr;
    GameObject* shell = nullptr;

    Station() {
        heard.clear();
        Physics::SetGravity(Vec3(0));
        // The loggers come first, so they are disabled before the physics components hear of it.
        gate = GameObject::Create("Gate");
        gate->AddComponent<SharedLog>();
        auto* zone = gate->AddComponent<BoxCollider>();
        zone->SetSize(Vec3(4));
        zone->SetTrigger(true);
        train = GameObject::Create("Train");
        train->AddComponent<SharedLog>();
        train->AddComponent<RigidBody>();
        shell = GameObject::Create("Shell", train);
        shell->AddComponent<SharedLog>();
        shell->AddComponent<SphereCollider>();
        world.RunFrames(3, 0.02f);
    }
};

const std::vector<std::string> ENTERED = {"Gate enter Shell", "Shell enter Gate", "Train enter Gate"};
// The gate registered first, so it hears first; then the collider's object, then its body's.
const std::vector<std::string> LEFT = {"Gate exit Shell", "Shell exit Gate", "Train exit Gate"};

struct LeavePath {
    const char* name;
    std::function<void(Station&)> leave;
};
void PrintTo(const LeavePath& p, std::ostream* os) {
    *os << p.name;
}

class TriggerLeaveTest : public ::testing::TestWithParam<LeavePath> {};

TEST_P(TriggerLeaveTest, ReportsOneExitToEachSideBeforeItGoes) {
    Station s;
    ASSERT_EQ(heard, ENTERED);
    heard.clear();
    GetParam().leave(s);
    s.world.RunFrames(10, 0.02f);  // the steps after must not report the pair again
    EXPECT_EQ(heard, LEFT);
    EXPECT_EQ(World::Current().Get<PhysicsWorld>().touchingPairs(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, TriggerLeaveTest,
    ::testing::Values(
        LeavePath{"ColliderObjectDeactivated", [](Station& s) { s.shell->SetActive(false); }},
        LeavePath{"ParentDeactivated", [](Station& s) { s.train->SetActive(false); }},
        LeavePath{"ColliderDisabled",
                  [](Station& s) { s.shell->GetComponent<Collider>()->SetEnabled(false); }},
        LeavePath{"ColliderDestroyedNow",
                  [](Station& s) { Object::DestroyImmediate(s.shell->GetComponent<Collider>()); }},
        LeavePath{"ColliderDestroyedAtFrameEnd",
                  [](Station& s) { Object::Destroy(s.shell->GetComponent<Collider>()); }},
        // The collider stays, as static geometry, which a static trigger does not sense.
        LeavePath{"BodyDestroyedNow",
                  [](Station& s) { Object::DestroyImmediate(s.train->GetComponent<RigidBody>()); }},
        LeavePath{"BodyDestroyedAtFrameEnd",
                  [](Station& s) { Object::Destroy(s.train->GetComponent<RigidBody>()); }},
        LeavePath{"ObjectDestroyedNow", [](Station& s) { Object::DestroyImmediate(s.train); }},
        LeavePath{"ObjectDestroyedAtFrameEnd", [](Station& s) { Object::Destroy(s.train); }},
        LeavePath{"ChildObjectDestroyedNow", [](Station& s) { Object::DestroyImmediate(s.shell); }},
        LeavePath{"TriggerDeactivated", [](Station& s) { s.gate->SetActive(false); }},
        LeavePath{"TriggerDisabled", [](Station& s) { s.gate->GetComponent<Collider>()->SetEnabled(false); }},
        LeavePath{"TriggerDestroyedNow", [](Station& s) { Object::DestroyImmediate(s.gate); }},
        LeavePath{"TriggerDestroyedAtFrameEnd", [](Station& s) { Object::Destroy(s.gate); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TriggerLeaveTest, ComingBackInTheSameFrameEntersAnew) {
    Station s;
    heard.clear();
    s.train->SetActive(false);
    s.train->SetActive(true);
    s.world.RunFrames(3, 0.02f);
    std::vector<std::string> expected = LEFT;
    expected.insert(expected.end(), ENTERED.begin(), ENTERED.end());
    EXPECT_EQ(heard, expected);
}

TEST(TriggerLeaveTest, ABodyDestroyedUnderItsColliderKeepsItsContactsGoing) {
    // The collider stays as static geometry under the ball resting on it: still the same contact.
    World world;
    MakeGround();
    GameObject* block = GameObject::Create("Block");
    block->transform().SetPosition(Vec3(0, 0.5f, 0));
    block->AddComponent<RigidBody>()->SetMass(10);
    block->AddComponent<BoxCollider>();
    GameObject* ball = MakeBall("Ball", Vec3(0, 1.6f, 0));
    auto* log = ball->AddComponent<ContactLog>();
    world.RunFrames(100, 0.02f);
    ASSERT_EQ(log->events, std::vector<std::string>{"hit Block"});
    Object::DestroyImmediate(block->GetComponent<RigidBody>());
    world.RunFrames(20, 0.02f);
    EXPECT_EQ(log->events, std::vector<std::string>{"hit Block"});
    EXPECT_NEAR(ball->transform().position().y, 1.5f, 0.02f);
}

TEST(TriggerLeaveTest, AnExitReceiverDestroyingItsOwnSideIsSafe) {
    class Leaver final : public Behaviour {
        RINGLINE_COMPONENT(Leaver)
      public:
        void OnTriggerExit(Collider&) override { Object::DestroyImmediate(&gameObject()); }
    };
    Station s;
    s.shell->AddComponent<Leaver>();
    Ref<GameObject> shell(s.shell);
    heard.clear();
    s.train->SetActive(false);
    s.world.RunFrames(3, 0.02f);
    EXPECT_FALSE(shell);
    // The shell went while hearing its exit; the gate had heard first, and the body still hears.
    EXPECT_EQ(heard, LEFT);
}

TEST(TriggerLeaveTest, APairEndedBeforeItsEnterWentOutIsNeverReported) {
    // Two gates overlap the spot the train moves into; the first gate to hear the enter
    // deactivates the train, so the second pair ends before anyone heard of it.
    class Closer final : public Behaviour {
        RINGLINE_COMPONENT(Closer)
      public:
        void OnTriggerEnter(Collider& other) override {
            if (RigidBody* body = other.attachedRigidbody()) body->gameObject().SetActive(false);
        }
    };
    World world;
    heard.clear();
    Physics::SetGravity(Vec3(0));
    for (const char* name : {"First", "Second"}) {
        GameObject* gate = GameObject::Create(name);
        gate->transform().SetPosition(Vec3(10, 0, 0));
        auto* zone = gate->AddComponent<BoxCollider>();
        zone->SetSize(Vec3(4));
        zone->SetTrigger(true);
        gate->AddComponent<SharedLog>();
    }
    GameObject::Find("First")->AddComponent<Closer>();
    GameObject* train = MakeBall("Train", Vec3(0));
    train->AddComponent<SharedLog>();
    world.RunFrames(2, 0.02f);
    train->transform().SetPosition(Vec3(10, 0, 0));
    world.RunFrames(5, 0.02f);
    // Only the side that heard the enter hears the exit; the second pair never began for anyone.
    EXPECT_EQ(heard, (std::vector<std::string>{"First enter Train", "First exit Train"}));
}

}  // namespace
}  // namespace engine::test
