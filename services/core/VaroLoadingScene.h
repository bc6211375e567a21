// The component of "LoadingScene": hides the banner, picks a quality level from the device on the first
// visit, shows the load progress (bar and percentage) and the version line, and loads the next scene
// asynchronously: the one VaroTools::LoadScene named, or build index 2 (also when the named one is
// missing), or back to the scene the request came from when the build has no game scene.
#pragma once

#include <cstdint>
#include <string>

#include <memory>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace ringline {

class VaroLoadingScene : public engine::Behaviour {
    RINGLINE_COMPONENT(VaroLoadingScene)

  public:
    static constexpr int DEFAULT_SCENE_INDEX = 2;
    static constexpr float START_DELAY_SECONDS = 0.35f;
    static constexpr int FALLBACK_QUALITY_LEVEL = 3;
    static constexpr const char* SETUP_ERROR =
        "[VAROTOOLS ERROR] Cena (1) não encontrada... só existe uma cena ativa no Build Settings!!";

    engine::Ref<engine::Text> percentage;
    // A filled image; its fill amount follows the progress.
    engine::Ref<engine::Image> imageBar;
    engine::Ref<engine::Image> featuredGame;
    // Cleared as soon as a named load has started.
    static inline std::string nextSceneName;
    static inline bool showFeaturedGame = false;
    // The scene the last request was made from (VaroTools::LoadScene); where a load that finds neither
    // its scene nor the game scene goes back to. Empty for the visit from the start scene.
    static inline std::string previousSceneName;
    // The last visit found nothing to load and went back; a second such visit in a row stays, so a
    // scene that comes straight back here (the start scene) does not bounce for ever.
    static inline bool returnedAfterFailure = false;
    engine::Ref<engine::Text> versionText;
    bool loadingStarted = false;
    std::int32_t overallQuality = 0;

    VaroLoadingScene() = default;
    VaroLoadingScene(const VaroLoadingScene& other)
        : Behaviour(other),
          percentage(other.percentage),
          imageBar(other.imageBar),
          featuredGame(other.featuredGame),
          versionText(other.versionText) {}

    void Awake() override;
    void Start() override;

    engine::Routine StartLoad(std::string sceneName);
    // Runs the selection only while the automatic level is current.
    void CheckAutoQuality();
    void SelectAutomaticQuality();

    // "46%" for 0.456.
    static std::string PercentageText(float progress);
    // "V1.2.3 (12326) Q3".
    static std::string VersionLine(int qualityLevel);
    // The screen's share of the quality sum, from its pixel count.
    static int ScreenTerm(std::int64_t pixels);
    // The memory's share, from system minus graphics memory in megabytes.
    static int MemoryTerm(int megabytes);

  private:
    void ShowProgress(float progress);
    // The load of the named scene, else of the game scene, else back to where the request came from;
    // nullptr (logged) when there is nowhere to go.
    static std::shared_ptr<engine::AsyncOperation> StartSceneLoad(const std::string& sceneName);
};

}  // namespace ringline
