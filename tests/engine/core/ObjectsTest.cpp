#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/World.h"

namespace engine::test {
namespace {

using Lines = std::vector<std::string>;

class ObjectsTest : public ::testing::Test {
protected:
    void SetUp() override { Journal().clear(); }
    World world;
};

TEST_F(ObjectsTest, TemplateInstantiateAwakesWholeTreeBeforeReturning) {
    ObjectTemplate tpl{"Test/Pair", [] {
                           const std::size_t before = Journal().size();
                           GameObject* root = GameObject::Create("Pair");
                           root->AddComponent<Recorder>()->label = "root";
                           GameObject* child = GameObject::Create("Child", root);
                           child->AddComponent<Recorder>()->label = "child";
                           EXPECT_EQ(Journal().size(), before);  // nothing wakes while the tree is built
                           return root;
                       }};
    GameObject* a = Object::Instantiate(tpl, {1, 2, 3}, Math::Euler(0, 90, 0));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Journal(), (Lines{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
    EXPECT_NEAR(a->transform().position().y, 2.0f, 1e-6);
    EXPECT_NEAR(a->transform().forward().x, 1.0f, 1e-5);  // yaw 90 faces +X
    GameObject* b = Object::Instantiate(tpl);
    EXPECT_NE(a, b);
    EXPECT_EQ(GameObject::FindObjectsOfType<Recorder>().size(), 4u);
}

TEST_F(ObjectsTest, CloneOfLiveTreeCopiesStateAndRemapsInnerRefs) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root);
    GameObject* outside = GameObject::Create("Outside");
    auto* r = root->AddComponent<Recorder>();
    r->lastValue = 42;
    r->buddy = child;
    auto* rc = child->AddComponent<Recorder>();
    rc->buddy = outside;
    root->transform().SetPosition({5, 0, 0});
    child->transform().SetLocalPosition({0, 1, 0});
    GameObject* hidden = GameObject::Create("Hidden", root);
    hidden->SetActive(false);
    Journal().clear();

    GameObject* copy = Object::Instantiate(*root);
    ASSERT_NE(copy, root);
    auto* cr = copy->GetComponent<Recorder>();
    ASSERT_NE(cr, nullptr);
    EXPECT_EQ(cr->lastValue, 42);
    Transform* copyChild = copy->transform().Find("Child");
    ASSERT_NE(copyChild, nullptr);
    EXPECT_EQ(cr->buddy.get(), &copyChild->gameObject());  // points into the clone
    EXPECT_EQ(copyChild->gameObject().GetComponent<Recorder>()->buddy.get(), outside);
    EXPECT_EQ(copyChild->position(), Vec3(5, 1, 0));
    EXPECT_FALSE(copy->transform().Find("Hidden")->gameObject().activeSelf());
    EXPECT_EQ(Journal(), (Lines{"r.Awake", "r.OnEnable", "r.Awake", "r.OnEnable"}));
    EXPECT_FALSE(cr->started());
}

TEST_F(ObjectsTest, FindByNamePathTagAndType) {
    GameObject* menu = GameObject::Create("MainMenu");
    GameObject* ui = GameObject::Create("MenuUI", menu);
    GameObject* bottom = GameObject::Create("BOTTOM", ui);
    GameObject* bg = GameObject::Create("Mission_Background", bottom);
    GameObject* loco = GameObject::Create("Loco");
    loco->tag = "Locomotive";
    auto* rec = loco->AddComponent<Recorder>();

    EXPECT_EQ(GameObject::Find("Mission_Background"), bg);
    EXPECT_EQ(GameObject::Find("MainMenu/MenuUI/BOTTOM"), bottom);
    EXPECT_EQ(menu->transform().Find("MenuUI/BOTTOM/Mission_Background"), &bg->transform());
    EXPECT_EQ(menu->transform().Find("MenuUI/Nope"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Locomotive"), loco);
    EXPECT_EQ(GameObject::FindObjectOfType<Recorder>(), rec);

    ui->SetActive(false);
    EXPECT_EQ(GameObject::Find("Mission_Background"), nullptr);  // inactive ones are not found
    EXPECT_EQ(menu->transform().Find("MenuUI/BOTTOM"), &bottom->transform());  // by path they are
    rec->SetEnabled(false);
    EXPECT_EQ(GameObject::FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(loco->GetComponentsInChildren<Recorder>().size(), 1u);
    loco->SetActive(false);
    EXPECT_EQ(loco->GetComponentsInChildren<Recorder>().size(), 0u);
    EXPECT_EQ(loco->GetComponentsInChildren<Recorder>(true).size(), 1u);
    EXPECT_EQ(GameObject::FindWithTag("Locomotive"), nullptr);
}

TEST_F(ObjectsTest, ChildrenKeepOrderAndSetParentKeepsOrDropsWorldPlacement) {
    GameObject* p = GameObject::Create("P");
    p->transform().SetPosition({10, 0, 0});
    p->transform().SetRotation(Math::Euler(0, 90, 0));
    GameObject* a = GameObject::Create("a", p);
    GameObject* b = GameObject::Create("b", p);
    GameObject* c = GameObject::Create("c", p);
    EXPECT_EQ(p->transform().GetChild(0), &a->transform());
    EXPECT_EQ(p->transform().GetChild(2), &c->transform());
    c->transform().SetSiblingIndex(0);
    EXPECT_EQ(p->transform().GetChild(0), &c->transform());
    EXPECT_EQ(p->transform().GetChild(1), &a->transform());

    GameObject* free = GameObject::Create("free");
    free->transform().SetPosition({0, 0, 5});
    free->transform().SetParent(&p->transform(), true);
    EXPECT_NEAR(glm::distance(free->transform().position(), Vec3(0, 0, 5)), 0.0f, 1e-5);
    EXPECT_EQ(p->transform().GetChild(3), &free->transform());

    GameObject* other = GameObject::Create("other");
    other->transform().SetLocalPosition({0, 0, 1});
    other->transform().SetParent(&p->transform(), false);
    EXPECT_EQ(other->transform().localPosition(), Vec3(0, 0, 1));
    EXPECT_NEAR(glm::distance(other->transform().position(), Vec3(11, 0, 0)), 0.0f, 1e-5);

    // A parent cannot become its own child's child.
    LogCapture log;
    p->transform().SetParent(&a->transform());
    EXPECT_EQ(p->transform().parent(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    (void)b;
}

TEST_F(ObjectsTest, ReparentingUnderInactiveParentDisables) {
    GameObject* off = GameObject::Create("Off");
    off->SetActive(false);
    GameObject* go = GameObject::Create("Go");
    go->AddComponent<Recorder>();
    go->transform().SetParent(&off->transform());
    EXPECT_FALSE(go->activeInHierarchy());
    EXPECT_EQ(Journal().back(), "r.OnDisable");
}

TEST_F(ObjectsTest, TransformMathFollowsConventions) {
    GameObject* go = GameObject::Create("T");
    go->transform().SetEulerAngles({30, 45, 10});
    Vec3 e = go->transform().eulerAngles();
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 45, 1e-3);
    EXPECT_NEAR(e.z, 10, 1e-3);
    go->transform().SetEulerAngles({0, 0, 0});
    go->transform().LookAt(Vec3(0, 0, -10));
    EXPECT_NEAR(go->transform().forward().z, -1.0f, 1e-5);
    EXPECT_NEAR(go->transform().right().x, -1.0f, 1e-5);  // turned around: right is -X
    go->transform().SetEulerAngles({90, 0, 0});            // positive pitch looks down
    EXPECT_NEAR(go->transform().forward().y, -1.0f, 1e-5);
    go->transform().SetLocalScale({2, 2, 2});
    go->transform().SetEulerAngles({0, 0, 0});
    EXPECT_EQ(go->transform().TransformPoint({1, 0, 0}), Vec3(2, 0, 0));
    EXPECT_EQ(go->transform().InverseTransformPoint({2, 0, 0}), Vec3(1, 0, 0));
}

}  // namespace
}  // namespace engine::test
