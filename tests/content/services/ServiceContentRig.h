// Shared set-up of the service content tests: the shipped service content registered, a stand-in game
// scene at build index 2, a fresh preference file and a log capture; process-wide state goes back after.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "tests/support/ServiceRootState.h"
#include "tests/support/TempFolder.h"
#include "content/services/ServiceContent.h"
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
#include "tests/engine/platform/PlatformStateGuard.h"

namespace content::test {

inline constexpr const char* GAME_SCENE = "Railway";

class ServiceContentRig : public ::testing::Test {
  protected:
    ServiceContentRig() {
        engine::Prefs::Open(folder / "prefs.dat");
        ResetStatics();
        engine::SceneManager::ClearRegistryForTests();
        RegisterServiceContent();
        engine::SceneManager::RegisterScene(GAME_SCENE, 2, [] { engine::GameObject::Create("Line"); });
    }
    ~ServiceContentRig() override {
        ResetStatics();
        engine::SceneManager::ClearRegistryForTests();
        engine::Prefs::Close();
    }
    static void ResetStatics() { ringline::test::ResetServiceRootState(); }

    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name; }
    bool AdvanceUntilScene(const std::string& name) {
        for (int i = 0; i < 100 && ActiveScene() != name; ++i) world.Step(0.05f);
        return ActiveScene() == name;
    }

    engine::test::TempFolder temp{"ringline-content"};
    std::filesystem::path folder = temp.Path();
    engine::test::PlatformStateGuard platformGuard;
    engine::World world;
    engine::LogCapture log;
};

}  // namespace content::test
