/*
 * Checks the small view components by attaching each to plain objects and reading the outcome from
 * layers, active flags, renderer switches and pending timers. The fixture gives each test its own
 * world with a three-level tree, so effects above and below the component can be told apart. Some
 * components act as soon as they are added and others only when frames are stepped, so the order
 * of field writes, AddComponent and Step is part of what is tested. Layer names and the
 * debug-build flag live outside the world and are put back by hand.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "game/cameras/ChangeChildrenLayer.h"
#include "game/cameras/DisableChildrenMesh.h"
#include "game/cameras/DisableOnPlay.h"
#include "game/cameras/HideOnBuild.h"
#include "game/cameras/TakeScreenShot.h"

namespace ringline::test {
namespace {

using namespace engine;

class ViewHelpersTest : public ::testing::Test {
  protected:
    // Must stay the first member: members are built in order, and Create is given no world, so one
    // has to exist before the objects below.
    World world;
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root);
    GameObject* grandchild = GameObject::Create("Grandchild", child);
    void TearDown() override { LayerMask::ResetUserLayers(); }
};

TEST_F(ViewHelpersTest, ChangeChildrenLayerMovesTheWholeTreeAndRefusesAnUnknownLayer) {
    LayerMask::SetLayerName(12, "CabInterior");
    // As a template builds it: the tree first, the component's field before it wakes.
    auto build = [](const std::string& layerName) {
        // Waking is held back until EndBuild, so layerName is already set when the component looks
        // it up.
        World::Current().BeginBuild();
        GameObject* top = GameObject::Create("Model");
        top->layer = 3;
        GameObject::Create("Part", GameObject::Create("Group", top))->layer = 3;
        top->AddComponent<ChangeChildrenLayer>()->layerName = layerName;
        World::Current().EndBuild();
        return top;
    };
    GameObject* model = build("CabInterior");
    EXPECT_EQ(model->layer, 12);
    EXPECT_EQ(model->transform().Find("Group")->gameObject().layer, 12);
    EXPECT_EQ(model->transform().Find("Group/Part")->gameObject().layer, 12);

    // Opened before the build because the error is logged during it.
    LogCapture log;
    GameObject* other = build("NoSuchLayer");
    EXPECT_EQ(other->layer, 3);
    EXPECT_EQ(other->transform().Find("Group/Part")->gameObject().layer, 3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ChangeChildrenLayer on 'Model': no layer named 'NoSuchLayer'"));
}

TEST_F(ViewHelpersTest, DisableChildrenMeshSwitchesOffEveryRendererBelowIt) {
    auto mesh = MeshFactory::Shared(MeshFactory::Primitive::Cube);
    auto mat = Material::Create();
    std::vector<MeshRenderer*> renderers;
    for (GameObject* go : {root, grandchild}) renderers.push_back(go->AddComponent<MeshRenderer>(mesh, mat));
    // Added after the renderers because it acts on adding; no frame is stepped before the checks.
    child->AddComponent<DisableChildrenMesh>();
    EXPECT_TRUE(renderers[0]->enabled()) << "only from its own object down";
    EXPECT_FALSE(renderers[1]->enabled());
}

TEST_F(ViewHelpersTest, DisableOnPlayHidesItsObjectBeforeTheFirstFrame) {
    child->AddComponent<DisableOnPlay>();
    world.Step(0.02f);
    EXPECT_FALSE(child->activeSelf());
    EXPECT_TRUE(root->activeSelf());
}

TEST_F(ViewHelpersTest, HideOnBuildKeepsItsObjectInDevelopmentBuildsOnly) {
    const bool was = Application::isDebugBuild;
    for (bool debug : {true, false}) {
        Application::isDebugBuild = debug;
        GameObject* go = GameObject::Create("DevOnly");
        go->AddComponent<HideOnBuild>();
        EXPECT_EQ(go->activeSelf(), debug);
    }
    // Reached even after a failed check, since EXPECT_ does not leave the test as ASSERT_ would.
    Application::isDebugBuild = was;
}

TEST_F(ViewHelpersTest, TakeScreenShotSavesOnceHalfASecondAfterStartNamedAfterItsEntry) {
    auto* shot = root->AddComponent<TakeScreenShot>();
    GameObject* a = GameObject::Create("LS08");
    GameObject* b = GameObject::Create("../etc/Bullet Train");
    shot->list = {a, b};
    shot->pos = 1;
    // The slashes and the space turn into underscores, so an entry's name cannot lead the file out
    // of the data folder.
    EXPECT_EQ(shot->FilePath().filename(), "Screenshot___etc_Bullet_Train.png");
    EXPECT_EQ(shot->FilePath().parent_path(), Application::persistentDataPath());
    LogCapture log;
    world.Step(0.02f);
    EXPECT_TRUE(shot->IsInvoking("TakeOneScreenShot"));
    // With the step before it this makes 14 frames, 0.28 s: the first timer has fired and
    // scheduled the second. Another 13 frames reach 0.54 s, when neither is pending.
    world.RunFrames(13, 0.02f);
    EXPECT_TRUE(shot->IsInvoking("SaveScreen"));
    EXPECT_FALSE(shot->IsInvoking("TakeOneScreenShot"));
    world.RunFrames(13, 0.02f);
    EXPECT_FALSE(shot->IsInvoking());
    // Headless there is no frame to save: the attempt is reported, once.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    // The list has two entries, so index 5 is out of range and must give an empty path.
    shot->pos = 5;
    EXPECT_TRUE(shot->FilePath().empty());
}

}  // namespace
}  // namespace ringline::test
