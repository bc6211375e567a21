#include <gtest/gtest.h>

#include "RootRig.h"
#include "engine/platform/services/VideoAdClient.h"

namespace ringline::test {
namespace {

using engine::LogLevel;

class VaroToolsTest : public RootRig {};

TEST_F(VaroToolsTest, FirstUseMakesOneRootFromTheTemplateAndStartsItsServices) {
    engine::Prefs::SetInt(VaroSocial::SPEND_PROBABILITY_KEY, 1);
    VaroTools* root = VaroTools::Instance();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->gameObject().name, "VaroTools");
    EXPECT_EQ(VaroTools::Instance(), root);
    EXPECT_EQ(RootCount(), 1);

    EXPECT_EQ(engine::Application::targetFrameRate, 30);  // the build platform is a phone store
    EXPECT_EQ(engine::Screen::sleepTimeout, engine::Screen::NEVER_SLEEP);
    // Each service has been started: the façade shows its backfill banner and owns the mediation, the
    // ledger made its first-start fill, recording hid its overlay, social read its flag.
    ASSERT_NE(VaroTools::Ads(), nullptr);
    EXPECT_TRUE(VaroTools::Ads()->backFillBanner);
    EXPECT_TRUE(FrontAds::awaked);
    EXPECT_NE(FrontAds::Network(), nullptr);
    EXPECT_EQ(VaroTools::FuelLedger()->GetCurrencyAmount(VaroInAppsCurrencyName::FUEL), 10.0f);
    EXPECT_FALSE(VaroTools::RecordGameplay()->recGamePlayCanvas->activeSelf());
    EXPECT_FALSE(VaroTools::RecordGameplay()->stopButtonFaceCam->activeSelf());
    EXPECT_TRUE(VaroTools::Social()->spendProbability);
    EXPECT_NE(VaroTools::LocalNotification(), nullptr);
    // The advert subsystem reaches the same services.
    EXPECT_EQ(VaroAdsHost::Ads(), VaroTools::Ads());
    EXPECT_EQ(VaroAdsHost::FuelLedger(), VaroTools::FuelLedger());
    EXPECT_EQ(VaroAdsHost::RootObject(), &root->gameObject());
    EXPECT_TRUE(VaroAdsHost::SpendProbability());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    for (const char* scene : {GAME_SCENE, OTHER_SCENE, VaroTools::LOADING_SCENE}) {
        LoadScene(scene);
        EXPECT_EQ(VaroTools::Instance(), root) << scene;
    }
    EXPECT_EQ(RootCount(), 1);
}

TEST_F(VaroToolsTest, ARootAlreadyInTheSceneIsTheOneHandedOut) {
    // Asked for while its scene is still being built, before the scene's root has started.
    VaroTools* handedOut = nullptr;
    engine::SceneManager::RegisterScene("WithRoot", 4, [&handedOut] {
        BuildTestRoot();
        handedOut = VaroTools::Instance();
    });
    LoadScene("WithRoot");
    ASSERT_EQ(RootCount(), 1);
    VaroTools* existing = engine::GameObject::FindObjectOfType<VaroTools>();
    EXPECT_EQ(handedOut, existing);
    EXPECT_EQ(existing->gameObject().name, "VaroTools");
    EXPECT_EQ(VaroTools::Instance(), existing);
    EXPECT_TRUE(FrontAds::awaked);  // started when the scene's build ended
    EXPECT_EQ(RootCount(), 1);
}

TEST_F(VaroToolsTest, ALaterSceneWithItsOwnRootLosesItsCopyQuietly) {
    VaroTools* first = VaroTools::Instance();
    engine::SceneManager::RegisterScene("WithRoot", 4, [] { BuildTestRoot(); });
    LoadScene("WithRoot");
    world.Step(0.05f);
    EXPECT_EQ(RootCount(), 1);
    EXPECT_EQ(VaroTools::Instance(), first);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    // The copy's façade was never started: the mediation is still the first root's.
    EXPECT_EQ(VaroAdsHost::Ads(), first->_Ads.get());
}

TEST_F(VaroToolsTest, ATemplateWithoutTheRootGivesNoServicesAndAnError) {
    engine::Resources::RegisterTemplate(VaroTools::TEMPLATE_PATH,
                                        [] { return engine::GameObject::Create("Empty"); });
    EXPECT_EQ(VaroTools::Instance(), nullptr);
    EXPECT_EQ(VaroTools::Ads(), nullptr);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "[VAROTOOLS ERROR] resource template \"VaroTools\" has no VaroTools"));
}

TEST_F(VaroToolsTest, BannerComesBackAfterEverySceneLoadButTheLoadingScene) {
    VaroAds* ads = VaroTools::Ads();
    const int collections = engine::Resources::garbageCollections();
    struct Case {
        const char* scene;
        bool banner;
    };
    const Case cases[] = {{GAME_SCENE, true}, {VaroTools::LOADING_SCENE, false}, {OTHER_SCENE, true}};
    int loads = 0;
    for (const Case& c : cases) {
        ads->HideBanner();
        engine::SceneManager::LoadScene(c.scene);
        world.Step(0.001f);  // the load lands at the end of this frame; the loading scene has not moved on
        ++loads;
        EXPECT_EQ(ActiveScene(), c.scene);
        EXPECT_EQ(ads->backFillBanner || ads->networkBanner, c.banner) << c.scene;
        EXPECT_EQ(engine::Resources::garbageCollections(), collections + loads) << c.scene;
    }
}

// A scene started directly whose component makes the root after the scene was announced: the root
// brings the network banner up all the same.
TEST_F(VaroToolsTest, ARootMadeAfterItsSceneLoadedStillShowsTheNetworkBanner) {
    class MakesTheRoot : public engine::Behaviour {
        RINGLINE_COMPONENT(MakesTheRoot)
      public:
        void Start() override { VaroTools::Instance(); }
    };
    engine::SceneManager::RegisterScene(
        "Bench", 4, [] { engine::GameObject::Create("Test")->AddComponent<MakesTheRoot>(); });
    LoadScene("Bench");
    ASSERT_EQ(RootCount(), 0);
    world.Step(0.05f);
    ASSERT_EQ(RootCount(), 1);
    Advance(5.0 + 0.5 + 1.0 + 0.5);  // network start, its start-up, the banner load and show
    EXPECT_TRUE(world.Get<engine::VideoAdClient>().bannerVisible());
    EXPECT_TRUE(VaroTools::Ads()->networkBanner);
}

TEST_F(VaroToolsTest, LoadSceneGoesThroughTheLoadingScene) {
    struct Case {
        const char* request;
        const char* reached;
    };
    const Case cases[] = {
        {OTHER_SCENE, OTHER_SCENE}, {"", GAME_SCENE}, {"   ", GAME_SCENE}, {"\t\n", GAME_SCENE}};
    for (const Case& c : cases) {
        LoadScene(OTHER_SCENE == std::string(c.request) ? GAME_SCENE : OTHER_SCENE);
        VaroTools::LoadScene(c.request);
        EXPECT_EQ(VaroLoadingScene::nextSceneName, c.request);
        world.Step(0.05f);
        EXPECT_EQ(ActiveScene(), VaroTools::LOADING_SCENE) << "'" << c.request << "'";
        EXPECT_TRUE(AdvanceUntilScene(c.reached)) << "'" << c.request << "' ended in " << ActiveScene();
        EXPECT_EQ(VaroLoadingScene::nextSceneName, std::string(c.reached) == GAME_SCENE ? c.request : "");
    }
    // A named load is cleared once started, so the next visit without a request goes to index 2.
    VaroTools::LoadScene(OTHER_SCENE);
    EXPECT_TRUE(AdvanceUntilScene(OTHER_SCENE));
    engine::SceneManager::LoadScene(VaroTools::LOADING_SCENE);
    EXPECT_TRUE(AdvanceUntilScene(GAME_SCENE));
}

TEST_F(VaroToolsTest, PauseKeepsTheFirstStoredTimeScaleAndResumesAtOneAfterAZeroScale) {
    engine::Time::timeScale = 0.5f;
    VaroTools::PauseGame(true);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    EXPECT_TRUE(engine::AudioSystem::IsPaused());
    VaroTools::PauseGame(true);
    EXPECT_EQ(VaroTools::oldTimeScale, 0.5f);
    VaroTools::PauseGame(false);
    EXPECT_EQ(engine::Time::timeScale, 0.5f);
    EXPECT_FALSE(engine::AudioSystem::IsPaused());

    VaroTools::oldTimeScale = 0.0f;
    engine::Time::timeScale = 0.0f;
    VaroTools::PauseGame(false);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_EQ(VaroTools::oldTimeScale, 1.0f);
}

TEST_F(VaroToolsTest, MuteHoldsTheAudioAndLeavesGameTime) {
    engine::Time::timeScale = 0.75f;
    VaroTools::MuteAudio(true);
    EXPECT_TRUE(engine::AudioSystem::IsPaused());
    EXPECT_EQ(engine::Time::timeScale, 0.75f);
    VaroTools::MuteAudio(false);
    EXPECT_FALSE(engine::AudioSystem::IsPaused());
}

TEST(VaroToolsPlatformTest, PhoneAndTabletStoresAndMobileDevicesRunAtThirtyFramesOthersAtSixty) {
    using T = VaroPlatformTarget;
    struct Case {
        T target;
        bool mobile;
    };
    const Case cases[] = {
        {T::Android_GooglePlay, true}, {T::Android_Amazon, true}, {T::Android_BlackBerry, true},
        {T::Apple_iOS, true},          {T::Apple_MacOSX, false},  {T::HTML5_WebGL, false},
        {T::Windows_Store, true},      {T::Linux_Desktop, false}, {static_cast<T>(8), false}};
    for (const Case& c : cases) {
        EXPECT_EQ(VaroTools::IsMobileTarget(c.target), c.mobile) << static_cast<int>(c.target);
        EXPECT_EQ(VaroTools::TargetFrameRate(c.target, false), c.mobile ? 30 : 60)
            << static_cast<int>(c.target);
        // A phone profile takes the mobile paths on any build.
        EXPECT_EQ(VaroTools::TargetFrameRate(c.target, true), 30) << static_cast<int>(c.target);
    }
    // Tests are built for the store build.
    EXPECT_EQ(VaroBuildConfig::BUILD_PLATFORM, VaroBuildConfig::STORE_PLATFORM);
    EXPECT_TRUE(VaroTools::isMobilePlatform());
}

}  // namespace
}  // namespace ringline::test
