#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Prefs.h"

namespace engine::test {
namespace {

struct QuitListener : Behaviour {
    RINGLINE_COMPONENT(QuitListener)
  public:
    int quits = 0;
    void OnApplicationQuit() override { ++quits; }
};

TEST(ApplicationTest, QuitStopsTheCurrentWorldOnce) {
    World world;
    auto* listener = GameObject::Create("L")->AddComponent<QuitListener>();
    world.Step(0.02f);
    Application::Quit();
    Application::Quit();
    EXPECT_TRUE(world.quitRequested());
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(listener->quits, 1);
    Application::ClearQuitRequest();
}

TEST(ApplicationTest, QuitWithoutAWorldOnlyRecordsTheRequest) {
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
    Application::ClearQuitRequest();
}

TEST(ApplicationTest, PersistentDataLivesBesideThePreferencesUnlessOverridden) {
    EXPECT_EQ(Application::persistentDataPath(), Prefs::DefaultPath().parent_path());
    Application::SetPersistentDataPath("/tmp/ringline-data");
    EXPECT_EQ(Application::persistentDataPath(), "/tmp/ringline-data");
    Application::SetPersistentDataPath({});
    EXPECT_EQ(Application::persistentDataPath(), Prefs::DefaultPath().parent_path());
}

}  // namespace
}  // namespace engine::test
