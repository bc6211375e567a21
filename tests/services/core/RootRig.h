// Shared set-up of the service-root tests: a world with a fresh preference file, a "VaroTools"
// template with the five services, the build list (a start scene, "LoadingScene" with its bar and
// texts, the game scene at index 2 and one more), and a log capture. Process-wide state goes back
// afterwards.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "tests/support/ServiceRootState.h"
#include "tests/support/TempFolder.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/session/VaroBilling.h"
#include "services/ads/FrontAds.h"
#include "services/ads/VaroAds.h"
#include "services/ads/VaroAdsHost.h"
#include "services/core/VaroLoadingScene.h"
#include "services/core/VaroTools.h"
#include "services/notifications/VaroLocalNotification.h"
#include "services/recording/VaroRecGamePlay.h"
#include "services/social/VaroSocial.h"
#include "tests/engine/platform/PlatformStateGuard.h"

namespace ringline::test {

inline constexpr const char* GAME_SCENE = "Railway";
inline constexpr const char* OTHER_SCENE = "Workshop";

// The service root as the shipped template lays it out, with a recording overlay to hide.
inline engine::GameObject* BuildTestRoot() {
    engine::GameObject* root = engine::GameObject::Create("Services");
    auto* ads = root->AddComponent<VaroAds>();
    auto* ledger = root->AddComponent<VaroBilling>();
    auto* notifications = root->AddComponent<VaroLocalNotification>();
    auto* recording = root->AddComponent<VaroRecGamePlay>();
    auto* social = root->AddComponent<VaroSocial>();
    auto* tools = root->AddComponent<VaroTools>();
    tools->_Ads = ads;
    tools->_FuelLedger = ledger;
    tools->_LocalNotification = notifications;
    tools->_RecordGameplay = recording;
    tools->_Social = social;
    recording->recGamePlayCanvas = engine::GameObject::Create("RecGamePlayCanvas", root);
    recording->stopButtonFaceCam = engine::GameObject::Create("StopButtonFaceCam", root);
    recording->stopButtonScreenOnly = engine::GameObject::Create("StopButtonScreenOnly", root);
    return root;
}

// What the loading scene's component needs to show: two texts, the bar and the picture.
inline VaroLoadingScene* BuildTestLoadingScene() {
    engine::GameObject* canvas = engine::GameObject::Create("LoadingCanvas");
    auto text = [canvas](const char* name) {
        engine::GameObject* go = engine::GameObject::Create(name, canvas);
        go->AddComponent<engine::RectTransform>();
        return go->AddComponent<engine::Text>();
    };
    auto image = [canvas](const char* name) {
        engine::GameObject* go = engine::GameObject::Create(name, canvas);
        go->AddComponent<engine::RectTransform>();
        return go->AddComponent<engine::Image>();
    };
    auto* loading = canvas->AddComponent<VaroLoadingScene>();
    loading->percentage = text("Percentage");
    loading->versionText = text("Version");
    loading->imageBar = image("Bar");
    loading->imageBar->type = engine::Image::Type::Filled;
    loading->featuredGame = image("FeaturedGame");
    return loading;
}

class RootRig : public ::testing::Test {
  protected:
    RootRig() {
        engine::Prefs::Open(folder / "prefs.dat");
        ResetStatics();
        engine::Resources::RegisterTemplate(VaroTools::TEMPLATE_PATH, [] { return BuildTestRoot(); });
        engine::SceneManager::ClearRegistryForTests();
        engine::SceneManager::RegisterScene("StartScene", 0, [] {});
        engine::SceneManager::RegisterScene(VaroTools::LOADING_SCENE, 1, [] { BuildTestLoadingScene(); });
        engine::SceneManager::RegisterScene(GAME_SCENE, 2, [] { engine::GameObject::Create("Line"); });
        engine::SceneManager::RegisterScene(OTHER_SCENE, 3, [] { engine::GameObject::Create("Bench"); });
    }
    ~RootRig() override {
        ResetStatics();
        engine::SceneManager::ClearRegistryForTests();
        engine::Prefs::Close();
    }

    static void ResetStatics() { ringline::test::ResetServiceRootState(); }

    // Frames of 50 ms of real time.
    void Advance(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.05) world.Step(0.05f);
    }
    void LoadScene(const std::string& name) {
        engine::SceneManager::LoadScene(name);
        world.Step(0.05f);
    }
    // Frames until the named scene is active (at most five seconds of them).
    bool AdvanceUntilScene(const std::string& name) {
        for (int i = 0; i < 100 && ActiveScene() != name; ++i) world.Step(0.05f);
        return ActiveScene() == name;
    }
    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name; }
    static int RootCount() {
        return static_cast<int>(engine::GameObject::FindObjectsOfType<VaroTools>(true).size());
    }

    engine::test::TempFolder temp{"ringline-root"};
    std::filesystem::path folder = temp.Path();
    engine::test::PlatformStateGuard platformGuard;
    engine::World world;
    engine::LogCapture log;
};

}  // namespace ringline::test
