// Shared set-up of the test scene's tests: the shipped service content and the test scene registered,
// a stand-in game scene at build index 2, a fresh preference file and a log capture; process-wide state
// goes back afterwards.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "content/services/ServiceContent.h"
#include "content/testscene/TestSceneContent.h"
#include "content/testscene/VaroToolsTestScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/scenes/SceneManager.h"
#include "services/ads/FrontAds.h"
#include "services/ads/VaroAdsHost.h"
#include "services/core/VaroLoadingScene.h"
#include "services/core/VaroTools.h"
#include "services/ui/VaroMenuItemButton.h"
#include "services/ui/VaroToolsTest.h"
#include "tests/engine/platform/PlatformStateGuard.h"

namespace content::test {

inline constexpr const char* GAME_SCENE = "Railway";

class TestSceneRig : public ::testing::Test {
  protected:
    TestSceneRig() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ringline-testscene-XXXXXX").string();
        if (::mkdtemp(pattern.data())) folder = pattern;
        engine::Prefs::Open(folder / "prefs.dat");
        ResetStatics();
        engine::SceneManager::ClearRegistryForTests();
        RegisterServiceContent();
        RegisterTestScene();
        engine::SceneManager::RegisterScene(GAME_SCENE, 2, [] { engine::GameObject::Create("Line"); });
    }
    ~TestSceneRig() override {
        ResetStatics();
        engine::SceneManager::ClearRegistryForTests();
        engine::Prefs::Close();
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }
    static void ResetStatics() {
        ringline::FrontAds::ResetForTests();
        ringline::VaroAdsHost::Clear();
        ringline::VaroTools::_Instance = nullptr;
        ringline::VaroTools::oldTimeScale = 1.0f;
        ringline::VaroLoadingScene::nextSceneName.clear();
        ringline::VaroLoadingScene::showFeaturedGame = false;
        engine::Time::timeScale = 1.0f;
        engine::Application::targetFrameRate = -1;
        engine::Screen::sleepTimeout = engine::Screen::SYSTEM_SETTING;
    }

    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name; }
    // Frames of 50 ms until the named scene is active (at most five seconds of them).
    bool AdvanceUntilScene(const std::string& name) {
        for (int i = 0; i < 100 && ActiveScene() != name; ++i) world.Step(0.05f);
        return ActiveScene() == name;
    }
    void Advance(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.05) world.Step(0.05f);
    }
    // Opens the test scene directly and runs its first frame; its controller, or nullptr.
    ringline::VaroToolsTest* OpenTestScene() {
        engine::SceneManager::LoadScene(VaroToolsTestScene::NAME);
        world.Step(0.05f);
        world.Step(0.05f);
        return engine::GameObject::FindObjectOfType<ringline::VaroToolsTest>();
    }

    std::filesystem::path folder;
    engine::test::PlatformStateGuard platformGuard;
    engine::World world;
    engine::LogCapture log;
};

}  // namespace content::test
