#include "services/core/VaroTools.h"

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/scenes/SceneManager.h"
#include "engine/scenes/SceneSystem.h"
#include "game/session/VaroBilling.h"
#include "services/ads/VaroAds.h"
#include "services/ads/VaroAdsHost.h"
#include "services/core/VaroLoadingScene.h"
#include "services/notifications/VaroLocalNotification.h"
#include "services/recording/VaroRecGamePlay.h"
#include "services/social/VaroSocial.h"

namespace ringline {
namespace {

bool Approximately(float a, float b) {
    return std::fabs(a - b) < 1e-6f;
}

void MissingService(const char* field) {
    engine::Log::Error(std::string("[VAROTOOLS ERROR] the template \"VaroTools\" has no ") + field);
}

}  // namespace

VaroTools* VaroTools::Instance() {
    if (_Instance) return _Instance.get();
    if (!engine::World::TryCurrent()) return nullptr;
    VaroTools* found = engine::GameObject::FindObjectOfType<VaroTools>();
    if (!found) {
        const engine::ObjectTemplate* source = engine::Resources::LoadTemplate(TEMPLATE_PATH);
        if (!source) {
            engine::Log::Error("[VAROTOOLS ERROR] resource template \"VaroTools\" not found");
            return nullptr;
        }
        engine::GameObject* copy = engine::Object::Instantiate(*source);
        found = copy ? copy->GetComponent<VaroTools>() : nullptr;
        if (!found) {
            engine::Log::Error("[VAROTOOLS ERROR] resource template \"VaroTools\" has no VaroTools");
            return nullptr;
        }
    }
    _Instance = found;
    found->gameObject().name = OBJECT_NAME;
    return found;
}

VaroAds* VaroTools::Ads() {
    VaroTools* root = Instance();
    return root ? root->_Ads.get() : nullptr;
}

VaroBilling* VaroTools::FuelLedger() {
    VaroTools* root = Instance();
    return root ? root->_FuelLedger.get() : nullptr;
}

VaroLocalNotification* VaroTools::LocalNotification() {
    VaroTools* root = Instance();
    return root ? root->_LocalNotification.get() : nullptr;
}

VaroRecGamePlay* VaroTools::RecordGameplay() {
    VaroTools* root = Instance();
    return root ? root->_RecordGameplay.get() : nullptr;
}

VaroSocial* VaroTools::Social() {
    VaroTools* root = Instance();
    return root ? root->_Social.get() : nullptr;
}

void VaroTools::Awake() {
    if (_Instance && _Instance.get() != this) {
        // Only the first root survives; the copy goes quietly, and inert until the frame ends.
        gameObject().SetActive(false);
        Destroy(&gameObject());
        return;
    }
    _Instance = this;
    DontDestroyOnLoad(&gameObject());
    engine::Application::targetFrameRate =
        TargetFrameRate(VaroBuildConfig::BUILD_PLATFORM, engine::Application::isMobilePlatform());
    engine::Screen::sleepTimeout = engine::Screen::NEVER_SLEEP;

    engine::Ref<VaroTools> self(this);
    sceneLoadedHandle = engine::SceneManager::sceneLoaded().Add(
        [self](const engine::Scene& scene, engine::LoadSceneMode mode) {
            if (self) self->OnNewSceneLoaded(scene, mode);
        });
    InstallAdsHost();
    StartServices();
}

void VaroTools::InstallAdsHost() {
    // The advert subsystem reaches the live root only; it never makes one.
    VaroAdsHost::Install({
        [] { return _Instance ? &_Instance->gameObject() : nullptr; },
        [] { return _Instance ? _Instance->_Ads.get() : nullptr; },
        [] { return _Instance ? _Instance->_FuelLedger.get() : nullptr; },
        [] { return _Instance && _Instance->_Social && _Instance->_Social->spendProbability; },
    });
}

void VaroTools::StartServices() {
    if (_Ads)
        _Ads->AwakeCustom();
    else
        MissingService("VaroAds");
    if (_FuelLedger)
        _FuelLedger->AwakeCustom();
    else
        MissingService("fuel ledger");
    if (_RecordGameplay)
        _RecordGameplay->AwakeCustom();
    else
        MissingService("VaroRecGamePlay");
    if (_Social)
        _Social->AwakeCustom();
    else
        MissingService("VaroSocial");
}

void VaroTools::Start() {
    // A root made after its scene was announced (by a component of a scene started directly, say)
    // never heard that load: the banner comes back for it here, as it would have then.
    if (sceneLoadSeen) return;
    const engine::Scene scene = engine::SceneManager::GetActiveScene();
    if (!scene.name.empty()) OnNewSceneLoaded(scene, engine::LoadSceneMode::Single);
}

void VaroTools::OnDestroy() {
    if (engine::World* world = engine::World::TryCurrent())
        if (auto* scenes = world->Find<engine::SceneSystem>()) scenes->sceneLoaded.Remove(sceneLoadedHandle);
    if (_Instance.get() == this) VaroAdsHost::Clear();
}

void VaroTools::OnNewSceneLoaded(const engine::Scene& scene, engine::LoadSceneMode) {
    sceneLoadSeen = true;
    engine::Resources::CollectGarbage();
    if (scene.name != LOADING_SCENE && _Ads) _Ads->ShowBanner();
}

void VaroTools::LoadScene(const std::string& newScene) {
    VaroLoadingScene::previousSceneName = engine::SceneManager::GetActiveScene().name;
    VaroLoadingScene::returnedAfterFailure = false;
    VaroLoadingScene::nextSceneName = newScene;
    VaroLoadingScene::showFeaturedGame = false;
    engine::SceneManager::LoadScene(LOADING_SCENE);
}

bool VaroTools::IsMobileTarget(VaroPlatformTarget target) {
    switch (target) {
        case VaroPlatformTarget::Android_GooglePlay:
        case VaroPlatformTarget::Android_Amazon:
        case VaroPlatformTarget::Android_BlackBerry:
        case VaroPlatformTarget::Apple_iOS:
        case VaroPlatformTarget::Windows_Store:
            return true;
        default:
            return false;
    }
}

int VaroTools::TargetFrameRate(VaroPlatformTarget target, bool mobileDevice) {
    return IsMobileTarget(target) || mobileDevice ? MOBILE_FRAME_RATE : DESKTOP_FRAME_RATE;
}

void VaroTools::PauseGame(bool pause) {
    engine::AudioSystem::SetPaused(pause);
    if (pause) {
        if (!Approximately(engine::Time::timeScale, 0.0f)) oldTimeScale = engine::Time::timeScale;
        engine::Time::timeScale = 0.0f;
    } else {
        if (Approximately(oldTimeScale, 0.0f)) oldTimeScale = 1.0f;
        engine::Time::timeScale = oldTimeScale;
    }
}

void VaroTools::MuteAudio(bool mute) {
    engine::AudioSystem::SetPaused(mute);
}

}  // namespace ringline
