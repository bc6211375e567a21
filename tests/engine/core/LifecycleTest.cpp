#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/World.h"

namespace engine::test {
namespace {

using Lines = std::vector<std::string>;

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { Journal().clear(); }
    World world;
};

TEST_F(LifecycleTest, AwakeAndOnEnableAtOnceStartBeforeFirstUpdate) {
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    EXPECT_EQ(Journal(), (Lines{"r.Awake", "r.OnEnable"}));
    world.Step(0.02f);
    EXPECT_EQ(Journal(), (Lines{"r.Awake", "r.OnEnable", "r.Start", "r.Update"}));
    EXPECT_EQ(r->fixedUpdates, 1);
    world.RunFrames(4, 0.02f);
    EXPECT_EQ(r->updates, 5);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "r.Start"), 1);
}

TEST_F(LifecycleTest, InactiveObjectGetsNoCallsUntilActivated) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent);
    parent->SetActive(false);
    auto* r = child->AddComponent<Recorder>();
    world.RunFrames(3, 0.02f);
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(r->updates, 0);
    EXPECT_EQ(r->fixedUpdates, 0);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());

    parent->SetActive(true);
    EXPECT_EQ(Journal(), (Lines{"r.Awake", "r.OnEnable"}));
    world.Step(0.02f);
    EXPECT_EQ(r->updates, 1);

    parent->SetActive(false);
    EXPECT_EQ(Journal().back(), "r.OnDisable");
    parent->SetActive(true);
    EXPECT_EQ(Journal().back(), "r.OnEnable");
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "r.Awake"), 1);
}

TEST_F(LifecycleTest, DisabledBehaviourWaitsForStartAndSkipsFrames) {
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    r->SetEnabled(false);
    world.RunFrames(2, 0.02f);
    EXPECT_EQ(Journal(), (Lines{"r.Awake", "r.OnEnable", "r.OnDisable"}));
    EXPECT_FALSE(r->started());
    r->SetEnabled(true);
    world.Step(0.02f);
    EXPECT_EQ(Journal(), (Lines{"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnEnable", "r.Start", "r.Update"}));
}

TEST_F(LifecycleTest, FixedStepsFollowGameTimeAndTimeScale) {
    auto* r = GameObject::Create("A")->AddComponent<Recorder>();
    world.Step(0.1f);  // five fixed steps of 0.02
    EXPECT_EQ(r->fixedUpdates, 5);
    Time::timeScale = 0.0f;
    world.RunFrames(10, 0.1f);
    EXPECT_EQ(r->fixedUpdates, 5);
    EXPECT_EQ(r->updates, 11);
    Time::timeScale = 1.0f;
    world.Step(1.0f);  // capped by maximumDeltaTime
    EXPECT_EQ(r->fixedUpdates, 5 + 16);
}

TEST_F(LifecycleTest, DestroyAtEndOfFrameWithDelayAndRefs) {
    GameObject* go = GameObject::Create("A");
    GameObject* child = GameObject::Create("Child", go);
    auto* r = child->AddComponent<Recorder>();
    Ref<GameObject> ref(go);
    Ref<Recorder> rref(r);
    Object::Destroy(go, 0.1f);
    world.RunFrames(4, 0.02f);
    EXPECT_TRUE(ref);
    world.RunFrames(2, 0.02f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(rref);
    EXPECT_EQ(Journal(), (Lines{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.OnDisable", "r.OnDestroy"}));
    EXPECT_EQ(world.ObjectCount(), 0u);
    EXPECT_EQ(GameObject::Find("A"), nullptr);
}

TEST_F(LifecycleTest, DestroyDuringUpdateTakesEffectAfterTheFrame) {
    GameObject* a = GameObject::Create("A");
    auto* ra = a->AddComponent<Recorder>();
    ra->label = "a";
    world.Step(0.02f);
    Ref<GameObject> ref(a);
    Object::Destroy(a);
    EXPECT_TRUE(ref);
    EXPECT_NE(GameObject::Find("A"), nullptr);
    world.Step(0.02f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyImmediateAndDestroyComponent) {
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    Ref<Recorder> ref(r);
    Object::DestroyImmediate(r);
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(Journal(), (Lines{"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnDestroy"}));
    Ref<GameObject> goRef(go);
    Object::DestroyImmediate(go);
    EXPECT_FALSE(goRef);
}

TEST_F(LifecycleTest, OnDestroyOnlyForAwokenComponents) {
    GameObject* go = GameObject::Create("A");
    go->SetActive(false);
    go->AddComponent<Recorder>();
    Object::DestroyImmediate(go);
    EXPECT_TRUE(Journal().empty());
}

}  // namespace
}  // namespace engine::test
