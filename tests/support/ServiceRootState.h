// Puts the process-wide state of the service root back to a fresh start: the root, the advert hooks,
// the loading scene's request and the settings the root changes. Rigs of the service layer call it.
#pragma once

#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "services/ads/FrontAds.h"
#include "services/ads/VaroAdsHost.h"
#include "services/core/VaroLoadingScene.h"
#include "services/core/VaroTools.h"

namespace ringline::test {

inline void ResetServiceRootState() {
    FrontAds::ResetForTests();
    VaroAdsHost::Clear();
    VaroTools::_Instance = nullptr;
    VaroTools::oldTimeScale = 1.0f;
    VaroLoadingScene::nextSceneName.clear();
    VaroLoadingScene::showFeaturedGame = false;
    VaroLoadingScene::previousSceneName.clear();
    VaroLoadingScene::returnedAfterFailure = false;
    engine::Time::timeScale = 1.0f;
    engine::Application::targetFrameRate = -1;
    engine::Screen::sleepTimeout = engine::Screen::SYSTEM_SETTING;
}

}  // namespace ringline::test
