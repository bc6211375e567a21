#include <gtest/gtest.h>

#include "PhysicsFixtures.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::test {
namespace {

TEST(CollisionReportTest, LandingIsReportedOnceToColliderBodyAndGround) {
    World world;
    GameObject* ground = MakeGround();
    auto* groundLog = ground->AddComponent<ContactLog>();
    GameObject* ball = GameObject::Create("Ball");
    ball->transform().SetPosition(Vec3(0, 2, 0));
    ball->AddComponent<RigidBody>();
    auto* bodyLog = ball->AddComponent<ContactLog>();
    GameObject* shell = GameObject::Create("Shell", ball);
    shell->AddComponent<SphereCollider>();
    auto* shellLog = shell->AddComponent<ContactLog>();

    world.RunFrames(150, 0.02f);  // falls, lands, comes to rest
    EXPECT_EQ(shellLog->events, std::vector<std::string>{"hit Ground"});
    EXPECT_EQ(bodyLog->events, std::vector<std::string>{"hit Ground"});
    EXPECT_EQ(groundLog->events, std::vector<std::string>{"hit Shell"});
    const Collision& c = shellLog->collisions.at(0);
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_GT(c.contacts[0].normal.y, 0.99f);  // from the ground towards the ball
    EXPECT_LT(c.relativeVelocity.y, -4.0f);    // it was falling at about 5.9 m/s
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(groundLog->collisions.at(0).rigidbody, ball->GetComponent<RigidBody>());
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
}

TEST(CollisionReportTest, IgnoredLayersPassThroughEachOther) {
    World world;
    MakeGround()->layer = 3;
    GameObject* ball = MakeBall("Ball", Vec3(0, 2, 0));
    ball->layer = 4;
    auto* log = ball->AddComponent<ContactLog>();
    Physics::IgnoreLayerCollision(3, 4);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(4, 3));
    world.RunFrames(60, 0.02f);
    EXPECT_TRUE(log->events.empty());
    EXPECT_LT(ball->transform().position().y, -1.0f);
}

TEST(CollisionReportTest, ALayerPerColliderOnOneBody) {
    // One body, two colliders on different layers: only the one whose layer meets the ground lands.
    World world;
    MakeGround()->layer = 3;
    GameObject* body = GameObject::Create("Body");
    body->transform().SetPosition(Vec3(0, 3, 0));
    body->AddComponent<RigidBody>();
    GameObject* low = GameObject::Create("Low", body);
    low->layer = 4;
    low->transform().SetLocalPosition(Vec3(0, -1, 0));
    low->AddComponent<SphereCollider>();
    GameObject* high = GameObject::Create("High", body);
    high->layer = 5;
    high->AddComponent<SphereCollider>();
    auto* highLog = high->AddComponent<ContactLog>();
    Physics::IgnoreLayerCollision(3, 4);
    world.RunFrames(150, 0.02f);
    // The low sphere passed through; the high one rests on the ground with the low one below it.
    EXPECT_EQ(highLog->events, std::vector<std::string>{"hit Ground"});
    EXPECT_NEAR(body->transform().position().y, 0.5f, 0.05f);
}

TEST(CollisionReportTest, DeactivatedCollidersLeaveTheWorldAndComeBack) {
    World world;
    GameObject* ground = MakeGround();
    GameObject* ball = MakeBall("Ball", Vec3(0, 0.5f, 0));
    world.RunFrames(20, 0.02f);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
    ground->SetActive(false);
    world.RunFrames(20, 0.02f);
    EXPECT_LT(ball->transform().position().y, 0.0f);
    ball->transform().SetPosition(Vec3(0, 1, 0));
    ball->GetComponent<RigidBody>()->SetVelocity(Vec3(0));
    ground->SetActive(true);
    world.RunFrames(100, 0.02f);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
}

TEST(CollisionReportTest, TriggerReportsEnterAndExitOnceWithTheColliderTag) {
    World world;
    Physics::SetGravity(Vec3(0));
    GameObject* gate = GameObject::Create("Gate");
    gate->transform().SetPosition(Vec3(10, 0, 0));
    auto* box = gate->AddComponent<BoxCollider>();
    box->SetSize(Vec3(4, 4, 4));
    box->SetTrigger(true);
    auto* gateLog = gate->AddComponent<ContactLog>();
    GameObject* loco = MakeBall("Loco", Vec3(0, 0, 0));
    loco->tag = "Locomotive";
    auto* locoLog = loco->AddComponent<ContactLog>();
    GameObject* wagon = MakeBall("Wagon", Vec3(-3, 0, 0));
    for (GameObject* g : {loco, wagon}) g->GetComponent<RigidBody>()->SetVelocity(Vec3(5, 0, 0));

    world.RunFrames(250, 0.02f);  // both pass right through the gate
    EXPECT_EQ(gateLog->events, (std::vector<std::string>{"enter Loco Locomotive", "enter Wagon Untagged",
                                                         "exit Loco Locomotive", "exit Wagon Untagged"}));
    EXPECT_EQ(locoLog->events, (std::vector<std::string>{"enter Gate Untagged", "exit Gate Untagged"}));
    // Triggers never push back.
    EXPECT_NEAR(loco->GetComponent<RigidBody>()->velocity().x, 5.0f, 1e-4f);
}

TEST(CollisionReportTest, ATriggerCarriedByABodySensesStaticGeometry) {
    World world;
    Physics::SetGravity(Vec3(0));
    GameObject* post = GameObject::Create("Post");
    post->transform().SetPosition(Vec3(10, 0, 0));
    post->AddComponent<BoxCollider>();
    GameObject* cart = MakeBall("Cart", Vec3(0));
    GameObject* sensor = GameObject::Create("Sensor", cart);
    sensor->transform().SetLocalPosition(Vec3(0, 0, 0));
    auto* zone = sensor->AddComponent<BoxCollider>();
    zone->SetSize(Vec3(1, 3, 3));
    zone->SetTrigger(true);
    auto* log = sensor->AddComponent<ContactLog>();
    auto* body = cart->GetComponent<RigidBody>();
    body->SetVelocity(Vec3(5, 0, 0));
    // The solid ball would stop at the post; keep it off the post's layer so only the sensor meets it.
    cart->layer = 1;
    post->layer = 2;
    Physics::IgnoreLayerCollision(1, 2);
    sensor->layer = 3;
    world.RunFrames(150, 0.02f);
    EXPECT_EQ(log->events, (std::vector<std::string>{"enter Post Untagged", "exit Post Untagged"}));
    EXPECT_NEAR(body->velocity().x, 5.0f, 1e-4f);
}

TEST(CollisionReportTest, ReportsComeInRegistrationOrder) {
    World world;
    GameObject* ground = MakeGround();
    auto* log = ground->AddComponent<ContactLog>();
    // Created B first, so B's pair is reported first although A lies earlier in x.
    MakeBall("B", Vec3(2, 0.6f, 0));
    MakeBall("A", Vec3(-2, 0.6f, 0));
    world.RunFrames(20, 0.02f);
    EXPECT_EQ(log->events, (std::vector<std::string>{"hit B", "hit A"}));
}

TEST(CollisionReportTest, StaticGeometryNeverReportsAgainstStaticGeometry) {
    World world;
    auto* log = MakeGround()->AddComponent<ContactLog>();
    GameObject* post = GameObject::Create("Post");
    post->AddComponent<BoxCollider>();
    GameObject* zone = GameObject::Create("Zone");
    auto* trigger = zone->AddComponent<BoxCollider>();
    trigger->SetTrigger(true);
    world.RunFrames(5, 0.02f);
    EXPECT_TRUE(log->events.empty());
}

TEST(CollisionReportTest, AReceiverDestroyingTheOtherSideIsSafe) {
    class Smasher final : public Behaviour {
        RINGLINE_COMPONENT(Smasher)
      public:
        void OnCollisionEnter(const Collision& c) override { Object::DestroyImmediate(&c.gameObject()); }
    };
    World world;
    MakeGround()->AddComponent<Smasher>();
    GameObject* ball = MakeBall("Ball", Vec3(0, 0.6f, 0));
    Ref<GameObject> alive(ball);
    auto* log = ball->AddComponent<ContactLog>();
    (void)log;
    world.RunFrames(20, 0.02f);
    EXPECT_FALSE(alive);
    EXPECT_EQ(World::Current().Get<PhysicsWorld>().bodyCount(), 0u);
}

}  // namespace
}  // namespace engine::test
