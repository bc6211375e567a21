#include <gtest/gtest.h>

#include <algorithm>

#include "ServiceContentRig.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/platform/QualitySettings.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/session/VaroBilling.h"
#include "services/ads/VaroAds.h"
#include "services/core/VaroAndroidPermissions.h"
#include "services/notifications/VaroLocalNotification.h"
#include "services/recording/VaroRecGamePlay.h"
#include "services/social/VaroSocial.h"

namespace content::test {
namespace {

using engine::LogLevel;
using ringline::VaroTools;

using ServiceContentTest = ServiceContentRig;

TEST_F(ServiceContentTest, TheBuildListStartsWithTheStartAndLoadingScenes) {
    EXPECT_EQ(engine::SceneManager::NameOfBuildIndex(0), "StartScene");
    EXPECT_EQ(engine::SceneManager::NameOfBuildIndex(1), "LoadingScene");
    EXPECT_TRUE(engine::Resources::HasTemplate("VaroTools"));
}

TEST_F(ServiceContentTest, TheRootTemplateCarriesTheServicesAndTheAdvertScreens) {
    VaroTools* root = VaroTools::Instance();
    ASSERT_NE(root, nullptr);
    engine::GameObject& object = root->gameObject();
    EXPECT_EQ(root->_Ads.get(), object.GetComponent<ringline::VaroAds>());
    EXPECT_EQ(root->_FuelLedger.get(), object.GetComponent<ringline::VaroBilling>());
    EXPECT_EQ(root->_LocalNotification.get(), object.GetComponent<ringline::VaroLocalNotification>());
    EXPECT_EQ(root->_RecordGameplay.get(), object.GetComponent<ringline::VaroRecGamePlay>());
    EXPECT_EQ(root->_Social.get(), object.GetComponent<ringline::VaroSocial>());

    ringline::VaroAds& ads = *root->_Ads;
    ASSERT_TRUE(ads.bannerCanvas && ads.backFillQuillon && ads.bannerBackground && ads.interstitialCanvas);
    // Started: the backfill banner is up, the fallback screen waits hidden.
    EXPECT_TRUE(ads.bannerCanvas->activeInHierarchy());
    EXPECT_TRUE(ads.backFillQuillon->activeInHierarchy());
    EXPECT_FALSE(ads.interstitialCanvas->gameObject().activeSelf());

    ringline::VaroRecGamePlay& recording = *root->_RecordGameplay;
    ASSERT_TRUE(recording.recGamePlayCanvas && recording.imageBlinkFaceCam &&
                recording.imageBlinkScreenOnly && recording.stopButtonFaceCam &&
                recording.stopButtonScreenOnly);
    EXPECT_FALSE(recording.recGamePlayCanvas->activeSelf());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(ServiceContentTest, APhoneRunPassesTheLoadingScreenAndReachesTheGameScene) {
    engine::DeviceProfile::FromName("phone")->Apply();
    engine::QualitySettings::SetQualityLevel(engine::QualitySettings::AUTOMATIC_LEVEL, true);
    engine::SceneManager::LoadScene("StartScene");
    world.Step(0.05f);
    ASSERT_EQ(ActiveScene(), "StartScene");
    auto* permissions = engine::GameObject::FindObjectOfType<ringline::VaroAndroidPermissions>();
    ASSERT_NE(permissions, nullptr);
    for (const auto& dialog :
         {permissions->askPermissionDialog, permissions->openSettingsDialog, permissions->warning}) {
        ASSERT_TRUE(dialog);
        EXPECT_FALSE(dialog->activeSelf());
    }

    world.Step(0.05f);
    ASSERT_EQ(ActiveScene(), "LoadingScene");
    world.Step(0.05f);
    auto* loading = engine::GameObject::FindObjectOfType<ringline::VaroLoadingScene>();
    ASSERT_NE(loading, nullptr);
    const int level = engine::QualitySettings::GetQualityLevel();
    EXPECT_LT(level, engine::QualitySettings::AUTOMATIC_LEVEL);
    EXPECT_EQ(loading->percentage->text, "0%");
    EXPECT_EQ(loading->imageBar->type, engine::Image::Type::Filled);
    EXPECT_EQ(loading->versionText->text, "V1.2.3 (12326) Q" + std::to_string(level));
    EXPECT_FALSE(loading->featuredGame->gameObject().activeInHierarchy());

    ASSERT_TRUE(AdvanceUntilScene(GAME_SCENE));
    EXPECT_EQ(engine::Application::targetFrameRate, 30);
    const auto cpuLines = log.Lines(LogLevel::Info);
    EXPECT_EQ(std::count_if(cpuLines.begin(), cpuLines.end(),
                            [](const std::string& l) { return l.rfind("cpus: ", 0) == 0; }),
              1);
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<VaroTools>(true).size(), 1u);
    ringline::VaroAds* ads = VaroTools::Ads();
    EXPECT_TRUE(ads->backFillBanner || ads->networkBanner);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(LogLevel::Exception), 0u);

    // A later visit to the loading screen keeps the level it picked.
    VaroTools::LoadScene("");
    ASSERT_TRUE(AdvanceUntilScene("LoadingScene"));
    ASSERT_TRUE(AdvanceUntilScene(GAME_SCENE));
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), level);
}

TEST_F(ServiceContentTest, TheStartSceneButtonsReachThePermissionFlow) {
    engine::SceneManager::LoadScene("StartScene");
    world.Step(0.05f);
    auto* permissions = engine::GameObject::FindObjectOfType<ringline::VaroAndroidPermissions>();
    ASSERT_NE(permissions, nullptr);
    permissions->SetEnabled(false);  // stay in the start scene
    permissions->askPermissionDialog->SetActive(true);
    auto* button = permissions->askPermissionDialog->GetComponentInChildren<engine::Button>();
    ASSERT_NE(button, nullptr);
    button->Press();
    EXPECT_TRUE(permissions->warning->activeSelf());  // the shipped build is split
}

}  // namespace
}  // namespace content::test
