#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scenes/SceneManager.h"

namespace engine::test {
namespace {

class Loader : public Behaviour {
    RINGLINE_COMPONENT(Loader)
public:
    std::vector<float> progress;
    bool done = false;
    std::shared_ptr<AsyncOperation> op;
    Routine Load(bool allow) {
        op = SceneManager::LoadSceneAsync("Game");
        op->allowSceneActivation = allow;
        while (!op->isDone()) {
            progress.push_back(op->progress());
            co_await NextFrame{};
        }
        done = true;
    }
};

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::ClearRegistryForTests();
        SceneManager::RegisterScene("Start", 0, [] { GameObject::Create("StartThing"); });
        SceneManager::RegisterScene("Game", 2, [] { GameObject::Create("GameThing"); });
    }
    World world;
    LogCapture log;
};

TEST_F(SceneManagerTest, LoadReplacesSceneAtEndOfFrameAndKeepsPersistentObjects) {
    std::vector<std::string> loaded;
    SceneManager::sceneLoaded().Add([&](const Scene& s, LoadSceneMode) { loaded.push_back(s.name); });
    SceneManager::LoadScene("Start");
    EXPECT_EQ(GameObject::Find("StartThing"), nullptr);
    world.Step(0.02f);
    ASSERT_NE(GameObject::Find("StartThing"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Start");

    GameObject* keeper = GameObject::Create("Keeper");
    GameObject::Create("KeeperChild", keeper);
    Object::DontDestroyOnLoad(keeper);
    SceneManager::LoadScene(2);
    world.Step(0.02f);
    EXPECT_EQ(GameObject::Find("StartThing"), nullptr);
    EXPECT_NE(GameObject::Find("GameThing"), nullptr);
    EXPECT_NE(GameObject::Find("Keeper/KeeperChild"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 2);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Start", "Game"}));
    EXPECT_EQ(log.Lines(LogLevel::Info), (std::vector<std::string>{"Scene loaded: Start", "Scene loaded: Game"}));
}

TEST_F(SceneManagerTest, AsyncLoadReportsProgressAndWaitsForActivation) {
    auto* loader = GameObject::Create("Loader")->AddComponent<Loader>();
    Object::DontDestroyOnLoad(&loader->gameObject());
    loader->StartCoroutine(loader->Load(false));
    world.RunFrames(20, 0.02f);
    EXPECT_FALSE(loader->done);
    EXPECT_FLOAT_EQ(loader->op->progress(), 0.9f);
    EXPECT_EQ(GameObject::Find("GameThing"), nullptr);
    for (std::size_t i = 1; i < loader->progress.size(); ++i) EXPECT_GE(loader->progress[i], loader->progress[i - 1]);
    EXPECT_GT(loader->progress.size(), 3u);

    loader->op->allowSceneActivation = true;
    world.RunFrames(2, 0.02f);
    EXPECT_TRUE(loader->done);
    EXPECT_FLOAT_EQ(loader->op->progress(), 1.0f);
    EXPECT_NE(GameObject::Find("GameThing"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Scene loaded: Game"));
}

TEST_F(SceneManagerTest, UnknownSceneIsAnError) {
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    SceneManager::LoadScene(7);
    world.Step(0.02f);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_FALSE(SceneManager::GetActiveScene().IsValid());
}

// Two scenes on one build index: the later one wins, and the clash is reported rather than silent.
TEST_F(SceneManagerTest, ASecondSceneOnATakenBuildIndexIsReported) {
    SceneManager::RegisterScene("Game", 2, [] {});
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    SceneManager::RegisterScene("Preview", 2, [] {});
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(SceneManager::NameOfBuildIndex(2), "Preview");
    EXPECT_FALSE(SceneManager::HasScene("Game"));
}

}  // namespace
}  // namespace engine::test
