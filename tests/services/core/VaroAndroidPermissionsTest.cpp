#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "RootRig.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/AndroidJavaException.h"
#include "engine/platform/JavaClassDefinition.h"
#include "services/core/VaroAndroidPermissions.h"

namespace ringline::test {
namespace {

using engine::AndroidBridge;
using engine::LogLevel;
using Lines = std::vector<std::string>;

class VaroAndroidPermissionsTest : public RootRig {
  protected:
    VaroAndroidPermissionsTest() {
        engine::Application::platform = engine::RuntimePlatform::Android;
        engine::Application::identifier = "com.example.ringline";
        AndroidBridge::Reset();
        engine::SceneManager::RegisterScene("StartScene", 0, [this] { BuildStartScene(); });
    }
    ~VaroAndroidPermissionsTest() override {
        VaroAndroidPermissions::splitAndroidBinary = VaroBuildConfig::SPLIT_ANDROID_BINARY;
        AndroidBridge::Reset();
    }

    void BuildStartScene() {
        engine::GameObject* go = engine::GameObject::Create("Permissions");
        permissions = go->AddComponent<VaroAndroidPermissions>();
        permissions->askPermissionDialog = engine::GameObject::Create("AskPermissionDialog", go);
        permissions->openSettingsDialog = engine::GameObject::Create("OpenSettingsDialog", go);
        permissions->warning = engine::GameObject::Create("Warning", go);
    }
    // The start scene after its build, before its first frame has run.
    void OpenStartScene() {
        engine::SceneManager::LoadScene("StartScene");
        world.Step(0.05f);
        // Stop it moving on, so the dialogs stay to be looked at.
        permissions->SetEnabled(false);
    }
    struct Dialogs {
        bool ask, settings, warning;
        bool operator==(const Dialogs&) const = default;
    };
    Dialogs Shown() const {
        return {permissions->askPermissionDialog->activeSelf(), permissions->openSettingsDialog->activeSelf(),
                permissions->warning->activeSelf()};
    }

    engine::Ref<VaroAndroidPermissions> permissions;
};

TEST_F(VaroAndroidPermissionsTest, TheStartSceneGoesStraightToTheLoadingSceneInAnyBuild) {
    for (bool split : {true, false}) {
        VaroAndroidPermissions::splitAndroidBinary = split;
        engine::SceneManager::LoadScene("StartScene");
        world.Step(0.05f);
        ASSERT_EQ(ActiveScene(), "StartScene");
        world.Step(0.05f);  // the first frame: Start asks for the loading scene, which lands at its end
        EXPECT_EQ(ActiveScene(), VaroTools::LOADING_SCENE) << "split " << split;
        EXPECT_FALSE(permissions) << "the start scene was replaced";
        EXPECT_TRUE(AdvanceUntilScene(GAME_SCENE));
    }
}

TEST_F(VaroAndroidPermissionsTest, ClosingTheDialogsHidesAllThree) {
    OpenStartScene();
    for (auto* dialog :
         {&permissions->askPermissionDialog, &permissions->openSettingsDialog, &permissions->warning})
        (*dialog)->SetActive(true);
    permissions->CloseDialogAndStartLoading();
    EXPECT_EQ(Shown(), (Dialogs{false, false, false}));
    world.Step(0.05f);
    EXPECT_EQ(ActiveScene(), VaroTools::LOADING_SCENE);
}

TEST_F(VaroAndroidPermissionsTest, AskingShowsTheWarningOnlyInASplitBuild) {
    OpenStartScene();
    VaroAndroidPermissions::splitAndroidBinary = false;
    permissions->AskPermission();
    EXPECT_EQ(Shown(), (Dialogs{true, true, true}));  // the builder's state, untouched
    permissions->CloseDialogAndStartLoading();
    permissions->AskPermission();
    EXPECT_EQ(Shown(), (Dialogs{false, false, false}));
    VaroAndroidPermissions::splitAndroidBinary = true;
    permissions->AskPermission();
    EXPECT_EQ(Shown(), (Dialogs{false, false, true}));
}

TEST_F(VaroAndroidPermissionsTest, PermissionResultsChooseTheDialog) {
    struct Case {
        bool granted;
        const char* message;
        Dialogs shown;
        bool loads;
    };
    const Case cases[] = {
        {true, "PERMISSION_FOREVER_DENIED", {false, false, false}, true},  // granted is tested first
        {true, "", {false, false, false}, true},
        {false, "PERMISSION_FOREVER_DENIED", {false, true, true}, false},
        {false, "", {true, false, true}, false},
        {false, "PERMISSION_DENIED", {true, false, true}, false},
        {false, "permission_forever_denied", {true, false, true}, false},
    };
    for (const Case& c : cases) {
        OpenStartScene();
        log.Clear();
        permissions->PermissionRequestCallback(c.granted, c.message);
        EXPECT_EQ(Shown(), c.shown) << c.granted << " '" << c.message << "'";
        EXPECT_EQ(log.Lines(LogLevel::Info).front(), std::string("PermissionRequestCallback: ") + c.message);
        world.Step(0.05f);
        EXPECT_EQ(ActiveScene(), c.loads ? VaroTools::LOADING_SCENE : "StartScene") << c.message;
    }
}

TEST_F(VaroAndroidPermissionsTest, OpenSettingsSendsTheDetailsIntentReleasesEverythingAndAsksAgain) {
    OpenStartScene();
    permissions->warning->SetActive(false);

    permissions->OpenSettings();
    ASSERT_EQ(AndroidBridge::StartedActivities().size(), 1u);
    const engine::AndroidIntent& sent = AndroidBridge::StartedActivities()[0];
    EXPECT_EQ(sent.action, "android.settings.APPLICATION_DETAILS_SETTINGS");
    EXPECT_EQ(sent.data, "package:com.example.ringline");
    EXPECT_EQ(sent.categories, (Lines{"android.intent.category.DEFAULT"}));
    EXPECT_EQ(sent.flags, 0x10000000);
    EXPECT_EQ(AndroidBridge::LiveReferences(), 0);
    EXPECT_EQ(log.Count(LogLevel::Exception), 0u);

    EXPECT_TRUE(permissions->IsInvoking("AskPermission"));
    Advance(0.9);
    EXPECT_FALSE(permissions->warning->activeSelf());
    Advance(0.2);
    EXPECT_TRUE(permissions->warning->activeSelf());
}

TEST_F(VaroAndroidPermissionsTest, AFailingSettingsPageIsLoggedReleasesEverythingAndAsksNothing) {
    // A device with no settings page to show.
    engine::JavaClassDefinition activity(AndroidBridge::ACTIVITY_CLASS, "android.app.Activity");
    activity.Method("startActivity", {"android.content.Intent"},
                    [](engine::JavaInstance*, auto) -> engine::JavaValue {
                        throw engine::AndroidJavaException("android.content.ActivityNotFoundException",
                                                           "No Activity found");
                    });
    AndroidBridge::DefineClass(std::move(activity));
    OpenStartScene();

    permissions->OpenSettings();
    EXPECT_EQ(log.Lines(LogLevel::Exception),
              (Lines{"android.content.ActivityNotFoundException: No Activity found"}));
    EXPECT_TRUE(AndroidBridge::StartedActivities().empty());
    EXPECT_EQ(AndroidBridge::LiveReferences(), 0);
    EXPECT_FALSE(permissions->IsInvoking("AskPermission"));
    EXPECT_EQ(Shown(), (Dialogs{true, true, true}));
}

TEST_F(VaroAndroidPermissionsTest, OffAndroidTheSettingsPageFailsAsAnException) {
    OpenStartScene();
    engine::Application::platform = engine::RuntimePlatform::LinuxPlayer;
    permissions->OpenSettings();
    EXPECT_EQ(log.Count(LogLevel::Exception), 1u);
    EXPECT_EQ(AndroidBridge::LiveReferences(), 0);
    EXPECT_FALSE(permissions->IsInvoking("AskPermission"));
}

TEST_F(VaroAndroidPermissionsTest, AnUnsplitBuildNeverTouchesTheBridge) {
    OpenStartScene();
    VaroAndroidPermissions::splitAndroidBinary = false;
    permissions->OpenSettings();
    EXPECT_TRUE(AndroidBridge::CallLines().empty());
    EXPECT_FALSE(permissions->IsInvoking());
    EXPECT_EQ(Shown(), (Dialogs{true, true, true}));
}

}  // namespace
}  // namespace ringline::test
