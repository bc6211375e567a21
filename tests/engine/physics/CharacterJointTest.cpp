#include <gtest/gtest.h>

#include "PhysicsFixtures.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Physics.h"

namespace engine::test {
namespace {

// Two 100 kg boxes on the z axis, 3 m apart, weightless; B is coupled to A half way between them.
struct Pair {
    GameObject* a;
    GameObject* b;
    RigidBody* bodyA;
    RigidBody* bodyB;
    CharacterJoint* joint;

    explicit Pair(float gap = 3.0f, GameObject* parent = nullptr) {
        Physics::SetGravity(Vec3(0));
        a = Make("A", Vec3(0, 0, 0), parent);
        b = Make("B", Vec3(0, 0, -gap), parent);
        bodyA = a->GetComponent<RigidBody>();
        bodyB = b->GetComponent<RigidBody>();
        joint = b->AddComponent<CharacterJoint>();
        joint->connectedBody = bodyA;
        joint->anchor = Vec3(0, 0, 0.5f * gap);
        joint->axis = Math::Forward();
        joint->swingAxis = Math::Up();
    }
    static GameObject* Make(const std::string& name, Vec3 at, GameObject* parent) {
        GameObject* g = GameObject::Create(name, parent);
        g->transform().SetLocalPosition(at);
        g->AddComponent<RigidBody>()->SetMass(100);
        g->AddComponent<BoxCollider>();
        return g;
    }
    float Gap() const { return glm::length(bodyA->position() - bodyB->position()); }
};

TEST(CharacterJointTest, PullingOneBodyPullsTheOther) {
    World world;
    Pair pair;
    for (int i = 0; i < 50; ++i) {
        pair.bodyA->AddForce(Vec3(0, 0, 1000));  // 200 kg in all: 5 m/s²
        world.Step(0.02f);
    }
    EXPECT_NEAR(pair.bodyA->velocity().z, 5.0f, 0.05f);
    EXPECT_NEAR(pair.bodyB->velocity().z, 5.0f, 0.05f);
    EXPECT_NEAR(pair.Gap(), 3.0f, 0.01f);
    EXPECT_NEAR(pair.joint->currentForce(), 500.0f, 10.0f);
    EXPECT_TRUE(pair.joint->isCoupled());
}

TEST(CharacterJointTest, DestroyingTheJointUncouplesAtOnce) {
    World world;
    Pair pair;
    pair.bodyA->SetVelocity(Vec3(0, 0, 5));
    pair.bodyB->SetVelocity(Vec3(0, 0, 5));
    world.RunFrames(5, 0.02f);
    Object::DestroyImmediate(pair.joint);
    pair.bodyA->AddForce(Vec3(0, 0, 10000));
    world.Step(0.02f);
    EXPECT_NEAR(pair.bodyA->velocity().z, 7.0f, 1e-3f);  // took the whole push alone
    EXPECT_NEAR(pair.bodyB->velocity().z, 5.0f, 1e-4f);
}

TEST(CharacterJointTest, CoupledBodiesDoNotCollideUnlessAsked) {
    for (bool enable : {false, true}) {
        World world;
        Pair pair(0.8f);  // boxes of 1 m overlap
        pair.joint->enableCollision = enable;
        auto* log = pair.a->AddComponent<ContactLog>();
        world.RunFrames(5, 0.02f);
        EXPECT_EQ(log->Count("hit B"), enable ? 1 : 0);
    }
}

TEST(CharacterJointTest, BreaksAboveItsBreakForceAndGoes) {
    World world;
    LogCapture log;
    Pair pair;
    pair.joint->breakForce = 700;
    Ref<CharacterJoint> joint(pair.joint);
    for (int i = 0; i < 10; ++i) {
        pair.bodyA->AddForce(Vec3(0, 0, 1050 + 100 * i));  // the joint carries half
        world.Step(0.02f);
    }
    EXPECT_FALSE(joint);
    EXPECT_NE(log.Lines(LogLevel::Info).size(), 0u);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[CharacterJoint] 'B' broke: force 725 N over 700 N"));
}

TEST(CharacterJointTest, SidewaysPlayAndSwingLimits) {
    for (float play : {0.0f, 0.15f}) {
        SCOPED_TRACE(play);
        World world;
        Pair pair;
        pair.bodyA->SetKinematic(true);
        pair.joint->lateralPlay = play;
        pair.joint->swing1Limit = 10;
        pair.joint->Apply();
        for (int i = 0; i < 100; ++i) {
            pair.bodyB->AddForce(Vec3(100, 0, 0));
            world.Step(0.02f);
        }
        // B slides across by the play, then swings about the anchor 1.5 m ahead of it up to the limit.
        const float swing = 1.5f * std::sin(10 * Math::Deg2Rad);
        EXPECT_NEAR(pair.bodyB->position().x, play + swing, 0.03f);
        EXPECT_NEAR(Math::Angle(pair.bodyA->rotation(), pair.bodyB->rotation()), 10.0f, 0.5f);
    }
}

TEST(CharacterJointTest, ClonesCoupleTheirOwnBodies) {
    World world;
    GameObject* train = GameObject::Create("Train");
    Pair pair(3.0f, train);
    GameObject* copy = Object::Instantiate(*train, Vec3(20, 0, 0), Math::Identity());
    auto* copyA = copy->transform().Find("A")->gameObject().GetComponent<RigidBody>();
    auto* copyB = copy->transform().Find("B")->gameObject().GetComponent<RigidBody>();
    EXPECT_EQ(copy->transform().Find("B")->gameObject().GetComponent<CharacterJoint>()->connectedBody.get(),
              copyA);
    for (int i = 0; i < 50; ++i) {
        copyA->AddForce(Vec3(0, 0, 1000));
        world.Step(0.02f);
    }
    EXPECT_NEAR(copyB->velocity().z, 5.0f, 0.05f);
    EXPECT_NEAR(pair.bodyB->velocity().z, 0.0f, 1e-5f);
}

}  // namespace
}  // namespace engine::test
