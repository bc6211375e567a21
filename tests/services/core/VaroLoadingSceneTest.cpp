#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "RootRig.h"
#include "engine/platform/QualitySettings.h"

namespace ringline::test {
namespace {

using engine::LogLevel;
using engine::QualitySettings;
using engine::SystemInfo;
using Lines = std::vector<std::string>;

class VaroLoadingSceneTest : public RootRig {
  protected:
    struct Device {
        int cpus;
        int systemMemory;
        int graphicsMemory;
        int width;
        int height;
    };
    static void UseDevice(const Device& d) {
        SystemInfo::processorCount = d.cpus;
        SystemInfo::systemMemorySize = d.systemMemory;
        SystemInfo::graphicsMemorySize = d.graphicsMemory;
        engine::Screen::width = d.width;
        engine::Screen::height = d.height;
    }
    // The level the selection picks for a device, starting from the automatic level.
    int SelectedLevel(const Device& d) {
        UseDevice(d);
        QualitySettings::SetQualityLevel(QualitySettings::AUTOMATIC_LEVEL, true);
        VaroLoadingScene selector;
        selector.CheckAutoQuality();
        return QualitySettings::GetQualityLevel();
    }
    VaroLoadingScene* Loading() { return engine::GameObject::FindObjectOfType<VaroLoadingScene>(); }
};

TEST_F(VaroLoadingSceneTest, QualitySelectionWorkedResults) {
    struct Case {
        Device device;
        int level;
    };
    const Case cases[] = {
        {{8, 3800, 512, 1080, 2340}, 5},  // 4 + 2, no screen change, minus 1
        {{2, 1024, 256, 720, 1280}, 1},   // 2 + 1 - 1 - 1
        {{1, 512, 0, 480, 800}, 0},       // 1 + 1 - 3 - 1 = -2, limited to 0
        {{0, 4096, 0, 1920, 1080}, 2},    // no processors counts as one
        {{16, 4096, 0, 1920, 1080}, 5},   // sixteen count as four
        {{4, 256, 0, 320, 240}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SelectedLevel(c.device), c.level)
            << c.device.cpus << " cpus, " << c.device.systemMemory << "/" << c.device.graphicsMemory
            << " MB, " << c.device.width << "x" << c.device.height;
}

TEST_F(VaroLoadingSceneTest, SelectionLogsTheDeviceInOrder) {
    SelectedLevel({16, 3800, 512, 1080, 2340});
    EXPECT_EQ(log.Lines(LogLevel::Info),
              (Lines{"SystemInfo.systemMemorySize: 3800", "SystemInfo.graphicsMemorySize: 512", "vram: 3288",
                     "cpus: 4"}));
    log.Clear();
    SelectedLevel({0, 512, 600, 640, 480});
    EXPECT_EQ(log.Lines(LogLevel::Info),
              (Lines{"SystemInfo.systemMemorySize: 512", "SystemInfo.graphicsMemorySize: 600", "vram: -88",
                     "cpus: 1"}));
}

TEST_F(VaroLoadingSceneTest, BandEdgesFallIntoTheHigherBand) {
    struct Case {
        std::int64_t pixels;
        int term;
    };
    const Case screens[] = {{2073600, 0}, {2073599, -1}, {921600, -1}, {921599, -2}, {614400, -2},
                            {614399, -3}, {307200, -3},  {307199, -4}, {0, -4}};
    for (const Case& c : screens) EXPECT_EQ(VaroLoadingScene::ScreenTerm(c.pixels), c.term) << c.pixels;
    const Case memory[] = {{1024, 2}, {1023, 1}, {512, 1}, {511, 0}, {-100, 0}, {8000, 2}};
    for (const Case& c : memory)
        EXPECT_EQ(VaroLoadingScene::MemoryTerm(static_cast<int>(c.pixels)), c.term) << c.pixels << " MB";
}

TEST_F(VaroLoadingSceneTest, OnlyTheAutomaticLevelIsReplaced) {
    UseDevice({8, 3800, 512, 1080, 2340});
    for (int level = 0; level < QualitySettings::AUTOMATIC_LEVEL; ++level) {
        QualitySettings::SetQualityLevel(level, true);
        VaroLoadingScene selector;
        selector.CheckAutoQuality();
        EXPECT_EQ(QualitySettings::GetQualityLevel(), level);
    }
    EXPECT_TRUE(log.Lines(LogLevel::Info).empty());
}

TEST_F(VaroLoadingSceneTest, PhonesAndStoreAppsDropAntiAliasingDesktopsKeepTheLevels) {
    using P = engine::RuntimePlatform;
    const Device device{8, 3800, 512, 1920, 1080};  // level 5, whose sample count is 4
    for (P platform : {P::Android, P::IPhonePlayer, P::WSAPlayerX86, P::WSAPlayerX64}) {
        engine::Application::platform = platform;
        EXPECT_EQ(SelectedLevel(device), 5);
        EXPECT_EQ(QualitySettings::antiAliasing, 0) << engine::PlatformName(platform);
    }
    for (P platform : {P::LinuxPlayer, P::WSAPlayerARM, P::WebGLPlayer}) {
        engine::Application::platform = platform;
        EXPECT_EQ(SelectedLevel(device), 5);
        EXPECT_EQ(QualitySettings::antiAliasing, QualitySettings::Levels()[5].antiAliasing)
            << engine::PlatformName(platform);
    }
}

TEST_F(VaroLoadingSceneTest, AFailureWhileSelectingFallsBackToLevelThreeAndLoadingGoesOn) {
    UseDevice({8, 3800, 512, 1920, 1080});
    QualitySettings::SetQualityLevel(QualitySettings::AUTOMATIC_LEVEL, true);
    bool thrown = false;
    const engine::EventHandle handle = QualitySettings::changed().Add([&thrown](int) {
        if (thrown) return;
        thrown = true;
        throw std::runtime_error("graphics driver went away");
    });
    LoadScene(VaroTools::LOADING_SCENE);
    QualitySettings::changed().Remove(handle);

    EXPECT_EQ(log.Lines(LogLevel::Error), (Lines{"VaroLoadingScene: graphics driver went away"}));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
    EXPECT_TRUE(QualitySettings::lastApplyExpensive);
    EXPECT_TRUE(AdvanceUntilScene(GAME_SCENE));
}

TEST_F(VaroLoadingSceneTest, ScreenStartsEmptyWithTheVersionLineAndTheBannerHidden) {
    QualitySettings::SetQualityLevel(4, true);
    VaroLoadingScene::showFeaturedGame = true;  // every way in clears it
    LoadScene(VaroTools::LOADING_SCENE);
    world.Step(0.05f);
    VaroLoadingScene* loading = Loading();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->percentage->text, "0%");
    EXPECT_EQ(loading->imageBar->fillAmount(), 0.0f);
    EXPECT_EQ(loading->versionText->text, "V1.2.3 (12326) Q4");
    EXPECT_FALSE(VaroLoadingScene::showFeaturedGame);
    EXPECT_FALSE(loading->featuredGame->gameObject().activeSelf());
    EXPECT_TRUE(loading->loadingStarted);
    VaroAds* ads = VaroTools::Ads();
    EXPECT_FALSE(ads->backFillBanner);
    EXPECT_FALSE(ads->networkBanner);
    EXPECT_EQ(VaroLoadingScene::VersionLine(3), "V1.2.3 (12326) Q3");
}

TEST_F(VaroLoadingSceneTest, PercentageIsTheRoundedProgress) {
    struct Case {
        float progress;
        const char* text;
    };
    const Case cases[] = {{0.0f, "0%"},  {0.456f, "46%"},  {0.454f, "45%"},
                          {0.9f, "90%"}, {0.999f, "100%"}, {1.0f, "100%"}};
    for (const Case& c : cases) EXPECT_EQ(VaroLoadingScene::PercentageText(c.progress), c.text) << c.progress;
}

TEST_F(VaroLoadingSceneTest, BarAndPercentageFollowTheLoadAfterARealTimeWait) {
    engine::Time::timeScale = 0.0f;  // the wait counts real time, so a paused game still loads
    LoadScene(VaroTools::LOADING_SCENE);
    VaroLoadingScene* loading = Loading();
    ASSERT_NE(loading, nullptr);
    // Kept across the load, so the end of the routine can be watched.
    engine::Object::DontDestroyOnLoad(loading);
    Advance(0.3);
    EXPECT_EQ(ActiveScene(), VaroTools::LOADING_SCENE);
    EXPECT_EQ(loading->percentage->text, "0%");

    std::vector<float> fills;
    for (int i = 0; i < 40 && ActiveScene() != GAME_SCENE; ++i) {
        world.Step(0.05f);
        const float fill = loading->imageBar->fillAmount();
        if (fills.empty() || fills.back() != fill) fills.push_back(fill);
        EXPECT_EQ(loading->percentage->text, VaroLoadingScene::PercentageText(fill));
    }
    ASSERT_EQ(ActiveScene(), GAME_SCENE);
    ASSERT_GE(fills.size(), 3u);
    EXPECT_GT(fills[1], 0.0f);
    for (std::size_t i = 1; i < fills.size(); ++i) EXPECT_GT(fills[i], fills[i - 1]);
    world.Step(0.05f);
    EXPECT_EQ(loading->percentage->text, "100%");
    EXPECT_EQ(loading->imageBar->fillAmount(), 1.0f);
}

TEST_F(VaroLoadingSceneTest, ABuildWithoutOtherScenesStaysWithTheSetUpError) {
    engine::SceneManager::ClearRegistryForTests();
    engine::SceneManager::RegisterScene(VaroTools::LOADING_SCENE, 1, [] { BuildTestLoadingScene(); });
    LoadScene(VaroTools::LOADING_SCENE);
    Advance(1.0);
    EXPECT_EQ(ActiveScene(), VaroTools::LOADING_SCENE);
    EXPECT_EQ(log.Lines(LogLevel::Error), (Lines{VaroLoadingScene::SETUP_ERROR}));
}

// No path leaves the player on the loading screen: an unknown scene falls back to the game scene, a
// build without the game scene goes back to where the request came from.
TEST_F(VaroLoadingSceneTest, AnUnknownNamedSceneIsReportedAndTheGameSceneLoadsInstead) {
    LoadScene(OTHER_SCENE);
    VaroTools::LoadScene("Nowhere");
    EXPECT_TRUE(AdvanceUntilScene(GAME_SCENE)) << "stuck in " << ActiveScene();
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "[VAROTOOLS ERROR] VaroLoadingScene: no scene named 'Nowhere'; loading the game "
                             "scene instead"));
    EXPECT_EQ(VaroLoadingScene::nextSceneName, "");
}

TEST_F(VaroLoadingSceneTest, WithoutAGameSceneAnUnknownSceneGoesBackToWhereTheRequestCameFrom) {
    engine::SceneManager::ClearRegistryForTests();
    engine::SceneManager::RegisterScene("StartScene", 0, [] {});
    engine::SceneManager::RegisterScene(VaroTools::LOADING_SCENE, 1, [] { BuildTestLoadingScene(); });
    engine::SceneManager::RegisterScene(OTHER_SCENE, 3, [] { engine::GameObject::Create("Bench"); });
    LoadScene(OTHER_SCENE);
    VaroTools::LoadScene("Nowhere");
    world.Step(0.05f);
    ASSERT_EQ(ActiveScene(), VaroTools::LOADING_SCENE);
    EXPECT_TRUE(AdvanceUntilScene(OTHER_SCENE)) << "stuck in " << ActiveScene();
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "[VAROTOOLS ERROR] VaroLoadingScene: no game scene at build index 2; "
                             "going back to 'Workshop'"));
}

// A request made from the loading scene itself has no scene of its own to go back to: the start scene.
TEST_F(VaroLoadingSceneTest, ARequestFromTheLoadingSceneGoesBackToTheStartScene) {
    engine::SceneManager::ClearRegistryForTests();
    engine::SceneManager::RegisterScene("StartScene", 0, [] {});
    engine::SceneManager::RegisterScene(VaroTools::LOADING_SCENE, 1, [] { BuildTestLoadingScene(); });
    LoadScene(VaroTools::LOADING_SCENE);
    VaroTools::LoadScene("Nowhere");
    EXPECT_TRUE(AdvanceUntilScene("StartScene")) << "stuck in " << ActiveScene();
}

// A build of only the start scene and the loading scene: the first visit goes back to the start
// scene; a start scene that comes straight back finds the loading screen with its error, not a loop.
TEST_F(VaroLoadingSceneTest, ABuildOfTwoScenesGoesBackToTheStartSceneOnce) {
    engine::SceneManager::ClearRegistryForTests();
    engine::SceneManager::RegisterScene("StartScene", 0, [] {});
    engine::SceneManager::RegisterScene(VaroTools::LOADING_SCENE, 1, [] { BuildTestLoadingScene(); });
    LoadScene(VaroTools::LOADING_SCENE);
    EXPECT_TRUE(AdvanceUntilScene("StartScene")) << "stuck in " << ActiveScene();

    LoadScene(VaroTools::LOADING_SCENE);
    Advance(1.0);
    EXPECT_EQ(ActiveScene(), VaroTools::LOADING_SCENE);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "[VAROTOOLS ERROR] VaroLoadingScene: no scene to load after the loading scene"));
}

}  // namespace
}  // namespace ringline::test
