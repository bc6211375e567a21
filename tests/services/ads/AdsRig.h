// Shared set-up of the advert tests: a world whose ad client answers on short, known delays, a
// persistent service root with a fuel ledger on a temporary preference file, the host accessors
// installed, two registered scenes (a game scene and a menu scene), and a log capture. Everything
// process-wide is put back afterwards.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "tests/support/TempFolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/services/VideoAdClient.h"
#include "engine/prefs/Prefs.h"
#include "engine/scenes/SceneManager.h"
#include "game/session/VaroBilling.h"
#include "services/ads/FrontAds.h"
#include "services/ads/VaroAds.h"
#include "services/ads/VaroAdsHost.h"
#include "services/ads/VaroMediation.h"
#include "tests/engine/platform/PlatformStateGuard.h"

namespace ringline::test {

inline constexpr const char* GAME_SCENE = "Railway";
inline constexpr const char* MENU_SCENE = "MainMenuScene";

class AdsRig : public ::testing::Test {
  protected:
    AdsRig() {
        FrontAds::ResetForTests();
        engine::Prefs::Open(PrefsFile());

        engine::VideoAdConfig& c = client.config();
        c.initializeDelay = 0.5;
        c.bannerLoadDelay = 1.0;
        c.bannerShowDelay = 0.25;
        c.showStartDelay = 0.25;
        c.placements = {
            {"banner", engine::VideoAdPlacementType::Banner, true, 0, 0, -1},
            {"rewardedVideo", engine::VideoAdPlacementType::Video, true, 1.0, 5.0, -1},
        };

        engine::SceneManager::ClearRegistryForTests();
        engine::SceneManager::RegisterScene("StartScene", 0, [] {});
        engine::SceneManager::RegisterScene(MENU_SCENE, 1, [] {});
        engine::SceneManager::RegisterScene(GAME_SCENE, 2, [] {});

        root = engine::GameObject::Create("VaroTools");
        engine::Object::DontDestroyOnLoad(root);
        ledger = root->AddComponent<VaroBilling>();
        VaroAdsHost::Install({[this] { return root; }, [this] { return ads.get(); },
                              [this] { return ledger; }, [this] { return spender; }});
    }
    ~AdsRig() override {
        FrontAds::ResetForTests();
        VaroAdsHost::Clear();
        VaroMediation::onRewardedFinish.Clear();
        engine::SceneManager::ClearRegistryForTests();
        engine::Prefs::Close();
    }

    std::filesystem::path PrefsFile() const { return folder / "prefs.dat"; }

    // Frames of 50 ms; game time runs with them unless the time scale is 0.
    void Advance(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.05) world.Step(0.05f);
    }
    void LoadScene(const char* name) {
        engine::SceneManager::LoadScene(name);
        world.Step(0.05f);
    }

    engine::test::TempFolder temp{"ringline-ads"};
    std::filesystem::path folder = temp.Path();
    engine::test::PlatformStateGuard platformGuard;
    engine::World world;
    engine::LogCapture log;
    engine::VideoAdClient& client = world.Get<engine::VideoAdClient>();
    engine::GameObject* root = nullptr;
    VaroBilling* ledger = nullptr;
    // The façade, for the tests that make one.
    engine::Ref<VaroAds> ads;
    bool spender = false;
};

}  // namespace ringline::test
