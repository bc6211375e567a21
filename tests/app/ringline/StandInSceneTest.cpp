#include <gtest/gtest.h>

#include "app/ringline/StandInScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/scenes/SceneManager.h"

namespace ringline {
namespace {

TEST(StandInSceneTest, HornSoundsWhileItsKeyIsHeld) {
    engine::World world;
    world.Get<engine::AudioSystem>().Open(engine::AudioBackendKind::Null);
    world.Get<engine::InputSystem>();
    StandInScene::Register();
    engine::SceneManager::LoadScene(StandInScene::NAME);
    world.Step(0.02f);
    engine::GameObject* cab = engine::GameObject::Find("Cab");
    ASSERT_NE(cab, nullptr);
    auto* horn = cab->GetComponent<engine::AudioSource>();
    ASSERT_NE(horn, nullptr);
    world.Step(0.02f);
    EXPECT_FALSE(horn->isPlaying());
    engine::Input::InjectKey(engine::Key::H, true);
    world.RunFrames(3, 0.02f);
    EXPECT_TRUE(horn->isPlaying());
    engine::Input::InjectKey(engine::Key::H, false);
    world.RunFrames(2, 0.02f);
    EXPECT_FALSE(horn->isPlaying());
}

}  // namespace
}  // namespace ringline
