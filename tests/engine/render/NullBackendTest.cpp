#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"

namespace engine::test {
namespace {

class NullBackendTest : public ::testing::Test {
  protected:
    World world;
};

TEST_F(NullBackendTest, ComponentsRegisterWhileLiveAndTheFrameRunsWithoutGl) {
    GameObject* go = GameObject::Create("Thing");
    auto* r = go->AddComponent<MeshRenderer>(MeshFactory::Box(), Material::Create({1, 1, 1, 1}));
    auto* l = go->AddComponent<Light>();
    RenderSystem* rs = RenderSystem::Find();
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->backend(), RenderBackend::Null);
    EXPECT_EQ(rs->renderers().size(), 1u);
    EXPECT_EQ(rs->lights().size(), 1u);
    r->SetEnabled(false);
    l->SetEnabled(false);
    EXPECT_TRUE(rs->renderers().empty());
    EXPECT_TRUE(rs->lights().empty());
    r->SetEnabled(true);
    go->SetActive(false);
    EXPECT_TRUE(rs->renderers().empty());
    go->SetActive(true);
    EXPECT_EQ(rs->renderers().size(), 1u);
    Object::DestroyImmediate(go);
    EXPECT_TRUE(rs->renderers().empty());
    world.RunFrames(3, 0.02f);
    EXPECT_EQ(rs->framesRendered(), 0u);
    EXPECT_EQ(rs->rendererName(), "null");
}

TEST_F(NullBackendTest, RegistryStaysConsistentWhenManyRenderersComeAndGo) {
    std::vector<MeshRenderer*> all;
    auto mesh = MeshFactory::Box();
    auto mat = Material::Create({1, 1, 1, 1});
    for (int i = 0; i < 20; ++i)
        all.push_back(GameObject::Create("R")->AddComponent<MeshRenderer>(mesh, mat));
    RenderSystem& rs = world.Get<RenderSystem>();
    for (int i = 0; i < 20; i += 3) all[i]->SetEnabled(false);
    for (int i = 0; i < 20; i += 6) all[i]->SetEnabled(true);
    std::size_t expected = 0;
    for (MeshRenderer* r : all) expected += r->isLive();
    ASSERT_EQ(rs.renderers().size(), expected);
    for (MeshRenderer* r : all) {
        const bool listed =
            std::find(rs.renderers().begin(), rs.renderers().end(), r) != rs.renderers().end();
        EXPECT_EQ(listed, r->isLive());
    }
}

TEST_F(NullBackendTest, MainCameraIsTheFirstEnabledTaggedCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* other = GameObject::Create("Other");
    other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* a = GameObject::Create("A");
    a->tag = Camera::MAIN_CAMERA_TAG;
    Camera* ca = a->AddComponent<Camera>();
    GameObject* b = GameObject::Create("B");
    b->tag = Camera::MAIN_CAMERA_TAG;
    Camera* cb = b->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), ca);
    ca->SetEnabled(false);
    EXPECT_EQ(Camera::main(), cb);
    b->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(NullBackendTest, InitSetsTheScreenSizeAndRefusesBadSizes) {
    RenderSystem& rs = world.Get<RenderSystem>();
    EXPECT_TRUE(rs.Init(RenderBackend::Null, 800, 480));
    EXPECT_EQ(Screen::width, 800);
    EXPECT_EQ(Screen::height, 480);
    EXPECT_EQ(rs.width(), 800);
    LogCapture log;
    EXPECT_FALSE(rs.Init(RenderBackend::Offscreen, 0, 480));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "RenderSystem: invalid size 0x480"));
    EXPECT_EQ(rs.backend(), RenderBackend::Null);
}

TEST_F(NullBackendTest, ScreenshotsFailWithAClearErrorWithoutGl) {
    world.Get<RenderSystem>();
    world.Step(0.02f);
    LogCapture log;
    EXPECT_FALSE(ScreenCapture::Save("never.png"));
    EXPECT_FALSE(ScreenCapture::Capture().has_value());
    ScreenCapture::SaveAtEndOfFrame("never.png");
    EXPECT_EQ(log.Lines(LogLevel::Error),
              (std::vector<std::string>{"ScreenCapture: no frame to save to never.png (no GL back end)",
                                        "ScreenCapture: no frame to save to never.png (no GL back end)"}));
    EXPECT_FALSE(std::filesystem::exists("never.png"));
}

TEST_F(NullBackendTest, ClonedRendererSharesMeshAndMaterialAndRegistersOnItsOwn) {
    GameObject* go = GameObject::Create("Orig");
    auto* r = go->AddComponent<MeshRenderer>(MeshFactory::Box(), Material::Create({1, 0, 0, 1}));
    GameObject* copy = Object::Instantiate(*go);
    auto* rc = copy->GetComponent<MeshRenderer>();
    ASSERT_NE(rc, nullptr);
    EXPECT_EQ(rc->mesh, r->mesh);
    EXPECT_EQ(rc->material, r->material);
    EXPECT_EQ(world.Get<RenderSystem>().renderers().size(), 2u);
}

TEST_F(NullBackendTest, RendererBoundsFollowTheTransformAndTheMesh) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* go = GameObject::Create("Child", parent);
    auto mesh = MeshFactory::Box({2, 2, 2});
    auto* r = go->AddComponent<MeshRenderer>(mesh, Material::Create());
    go->transform().SetLocalPosition({1, 0, 0});
    parent->transform().SetPosition({10, 0, 0});
    EXPECT_NEAR(r->bounds().center().x, 11.0f, 1e-5f);
    parent->transform().SetLocalScale(Vec3(2.0f));
    EXPECT_NEAR(r->bounds().extents().y, 2.0f, 1e-5f);
    EXPECT_NEAR(r->bounds().center().x, 12.0f, 1e-5f);
    mesh->vertices.push_back({0, 5, 0});
    mesh->MarkChanged();
    EXPECT_NEAR(r->bounds().max.y, 10.0f, 1e-5f);
    r->mesh = MeshFactory::Box({1, 1, 1});
    EXPECT_NEAR(r->bounds().max.y, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace engine::test
