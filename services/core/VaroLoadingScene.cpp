#include "services/core/VaroLoadingScene.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <memory>

#include "engine/core/AsyncOperation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemInfo.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/ads/VaroAds.h"
#include "services/buildconfig/VaroBuildConfig.h"
#include "services/core/VaroTools.h"

namespace ringline {
namespace {

bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

void HideBanner() {
    if (VaroAds* ads = VaroTools::Ads()) ads->HideBanner();
}

// Platforms whose builds run without anti-aliasing.
bool TurnsAntiAliasingOff(engine::RuntimePlatform platform) {
    using P = engine::RuntimePlatform;
    return platform == P::Android || platform == P::IPhonePlayer || platform == P::WSAPlayerX86 ||
           platform == P::WSAPlayerX64;
}

}  // namespace

void VaroLoadingScene::Awake() {
    HideBanner();
    try {
        CheckAutoQuality();
        if (IsBlank(nextSceneName)) showFeaturedGame = false;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("VaroLoadingScene: ") + e.what());
        engine::QualitySettings::SetQualityLevel(FALLBACK_QUALITY_LEVEL, true);
    }
}

void VaroLoadingScene::Start() {
    if (loadingStarted) return;
    loadingStarted = true;
    ShowProgress(0.0f);
    if (versionText) versionText->text = VersionLine(engine::QualitySettings::GetQualityLevel());
    if (featuredGame) featuredGame->gameObject().SetActive(showFeaturedGame);
    StartCoroutine(StartLoad(nextSceneName));
}

void VaroLoadingScene::ShowProgress(float progress) {
    if (percentage) percentage->text = PercentageText(progress);
    if (imageBar) imageBar->SetFillAmount(progress);
}

engine::Routine VaroLoadingScene::StartLoad(std::string sceneName) {
    // The loading scene is build index 1; with no other scene in the build there is nothing to load.
    if (engine::SceneManager::sceneCountInBuildSettings() < 2) {
        engine::Log::Error(SETUP_ERROR);
        co_return;
    }
    HideBanner();
    co_await engine::WaitForSecondsRealtime{START_DELAY_SECONDS};

    std::shared_ptr<engine::AsyncOperation> load = StartSceneLoad(sceneName);
    if (!load) co_return;

    while (!load->isDone()) {
        ShowProgress(load->progress());
        co_await engine::NextFrame{};
    }
    ShowProgress(1.0f);
    co_await load;
    co_await engine::NextFrame{};
}

std::shared_ptr<engine::AsyncOperation> VaroLoadingScene::StartSceneLoad(const std::string& sceneName) {
    using engine::SceneManager;
    std::shared_ptr<engine::AsyncOperation> load;
    if (!IsBlank(sceneName)) {
        load = SceneManager::LoadSceneAsync(sceneName);
        nextSceneName.clear();
        if (!load)
            engine::Log::Error("[VAROTOOLS ERROR] VaroLoadingScene: no scene named '" + sceneName +
                               "'; loading the game scene instead");
    }
    if (!load && !SceneManager::NameOfBuildIndex(DEFAULT_SCENE_INDEX).empty())
        load = SceneManager::LoadSceneAsync(DEFAULT_SCENE_INDEX);
    if (load) {
        returnedAfterFailure = false;
        return load;
    }
    // Neither the scene asked for nor the game scene: back to where the request came from.
    // Without a request from a scene of its own, the loading scene was entered from the start scene.
    const bool known = !previousSceneName.empty() && previousSceneName != VaroTools::LOADING_SCENE;
    const std::string from = known ? previousSceneName : SceneManager::NameOfBuildIndex(0);
    if (!returnedAfterFailure && !from.empty() && from != VaroTools::LOADING_SCENE &&
        SceneManager::HasScene(from)) {
        engine::Log::Error("[VAROTOOLS ERROR] VaroLoadingScene: no game scene at build index " +
                           std::to_string(DEFAULT_SCENE_INDEX) + "; going back to '" + from + "'");
        returnedAfterFailure = true;
        return SceneManager::LoadSceneAsync(from);
    }
    engine::Log::Error("[VAROTOOLS ERROR] VaroLoadingScene: no scene to load after the loading scene");
    return nullptr;
}

void VaroLoadingScene::CheckAutoQuality() {
    if (engine::QualitySettings::GetQualityLevel() == engine::QualitySettings::AUTOMATIC_LEVEL)
        SelectAutomaticQuality();
}

void VaroLoadingScene::SelectAutomaticQuality() {
    const int systemMemory = engine::SystemInfo::systemMemorySize;
    const int graphicsMemory = engine::SystemInfo::graphicsMemorySize;
    const int cpus = std::clamp(engine::SystemInfo::processorCount, 1, 4);
    const int vram = systemMemory - graphicsMemory;
    engine::Log::Info("SystemInfo.systemMemorySize: " + std::to_string(systemMemory));
    engine::Log::Info("SystemInfo.graphicsMemorySize: " + std::to_string(graphicsMemory));
    engine::Log::Info("vram: " + std::to_string(vram));
    engine::Log::Info("cpus: " + std::to_string(cpus));

    overallQuality = cpus + MemoryTerm(vram);
    overallQuality += ScreenTerm(static_cast<std::int64_t>(engine::Screen::width) * engine::Screen::height);
    overallQuality = std::clamp(overallQuality - 1, 0, 5);

    engine::QualitySettings::SetQualityLevel(overallQuality, true);
    // After the switch: the level's own sample count would otherwise bring anti-aliasing back.
    if (TurnsAntiAliasingOff(engine::Application::platform)) engine::QualitySettings::antiAliasing = 0;
}

int VaroLoadingScene::MemoryTerm(int megabytes) {
    if (megabytes >= 1024) return 2;
    if (megabytes >= 512) return 1;
    return 0;
}

int VaroLoadingScene::ScreenTerm(std::int64_t pixels) {
    if (pixels >= 1920 * 1080) return 0;
    if (pixels >= 1280 * 720) return -1;
    if (pixels >= 960 * 640) return -2;
    if (pixels >= 640 * 480) return -3;
    return -4;
}

std::string VaroLoadingScene::PercentageText(float progress) {
    return std::to_string(std::lround(progress * 100.0f)) + "%";
}

std::string VaroLoadingScene::VersionLine(int qualityLevel) {
    return "V" + std::string(VaroBuildConfig::BUILD_VERSION) + " (" +
           std::string(VaroBuildConfig::BUILD_CODE_VERSION) + ") Q" + std::to_string(qualityLevel);
}

}  // namespace ringline
