// The service root: one persistent object per run, made on first use from the resource template
// "VaroTools". It starts the services in a fixed order, sets the frame rate and screen sleep, brings
// the banner back after scene loads and hands the services out. Game and service code call its statics.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scenes/Scene.h"
#include "services/buildconfig/VaroBuildConfig.h"

namespace ringline {

class VaroAds;
class VaroBilling;
class VaroLocalNotification;
class VaroRecGamePlay;
class VaroSocial;

class VaroTools : public engine::Behaviour {
    RINGLINE_COMPONENT(VaroTools)

  public:
    static constexpr const char* TEMPLATE_PATH = "VaroTools";
    static constexpr const char* OBJECT_NAME = "VaroTools";
    static constexpr const char* LOADING_SCENE = "LoadingScene";
    static constexpr int MOBILE_FRAME_RATE = 30;
    static constexpr int DESKTOP_FRAME_RATE = 60;

    // Set on the template.
    engine::Ref<VaroAds> _Ads;
    engine::Ref<VaroBilling> _FuelLedger;
    engine::Ref<VaroLocalNotification> _LocalNotification;
    engine::Ref<VaroRecGamePlay> _RecordGameplay;
    engine::Ref<VaroSocial> _Social;

    static inline engine::Ref<VaroTools> _Instance;
    // Time scale to restore when a pause ends.
    static inline float oldTimeScale = 1.0f;

    VaroTools() = default;
    // Template links only; the scene subscription stays with the original.
    VaroTools(const VaroTools& other)
        : Behaviour(other),
          _Ads(other._Ads),
          _FuelLedger(other._FuelLedger),
          _LocalNotification(other._LocalNotification),
          _RecordGameplay(other._RecordGameplay),
          _Social(other._Social) {}

    // The live root, made from the template when there is none; nullptr (logged) when it cannot be made.
    static VaroTools* Instance();
    // The root's services; reading one makes the root when it does not exist yet.
    static VaroAds* Ads();
    static VaroBilling* FuelLedger();
    static VaroLocalNotification* LocalNotification();
    static VaroRecGamePlay* RecordGameplay();
    static VaroSocial* Social();

    // Changes to the named scene through the loading scene.
    static void LoadScene(const std::string& newScene);
    // Whether the configured build platform is a phone or tablet store.
    static bool isMobilePlatform() { return IsMobileTarget(VaroBuildConfig::BUILD_PLATFORM); }
    static bool IsMobileTarget(VaroPlatformTarget target);
    // 30 for a phone or tablet store build, or for a build running on a mobile device (a phone profile
    // on the desktop build), else 60.
    static int TargetFrameRate(VaroPlatformTarget target, bool mobileDevice);
    // Pauses or resumes game time and all audio.
    static void PauseGame(bool pause);
    // Pauses or resumes all audio without touching game time.
    static void MuteAudio(bool mute);

    void OnNewSceneLoaded(const engine::Scene& scene, engine::LoadSceneMode mode);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void InstallAdsHost();
    void StartServices();

    engine::EventHandle sceneLoadedHandle;
    // Whether a scene-loaded notification has reached this root since it was made.
    bool sceneLoadSeen = false;
};

}  // namespace ringline
