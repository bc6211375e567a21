#include "services/core/VaroAndroidPermissions.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/AndroidJavaClass.h"
#include "engine/platform/AndroidJavaObject.h"
#include "engine/scenes/SceneManager.h"

namespace ringline {

void VaroAndroidPermissions::SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void VaroAndroidPermissions::Start() {
    CloseDialogAndStartLoading();
}

void VaroAndroidPermissions::CloseDialogAndStartLoading() {
    SetActive(warning, false);
    SetActive(askPermissionDialog, false);
    SetActive(openSettingsDialog, false);
    engine::SceneManager::LoadScene(LOADING_SCENE);
}

void VaroAndroidPermissions::AskPermission() {
    if (splitAndroidBinary) SetActive(warning, true);
}

void VaroAndroidPermissions::PermissionRequestCallback(bool status, const std::string& message) {
    engine::Log::Info("PermissionRequestCallback: " + message);
    if (status) {
        CloseDialogAndStartLoading();
        return;
    }
    const bool foreverDenied = message == FOREVER_DENIED;
    SetActive(askPermissionDialog, !foreverDenied);
    SetActive(openSettingsDialog, foreverDenied);
    SetActive(warning, true);
}

void VaroAndroidPermissions::OpenSettings() {
    if (!splitAndroidBinary) return;
    try {
        // Every bridge object is released when it goes out of scope, also when a call throws.
        engine::AndroidJavaClass player(engine::AndroidBridge::PLAYER_CLASS);
        engine::AndroidJavaObject activity = player.GetStatic<engine::AndroidJavaObject>("currentActivity");
        const std::string packageName = activity.Call<std::string>("getPackageName");
        engine::AndroidJavaClass uriClass("android.net.Uri");
        engine::AndroidJavaObject uri =
            uriClass.CallStatic<engine::AndroidJavaObject>("fromParts", "package", packageName, nullptr);
        engine::AndroidJavaObject intent("android.content.Intent", SETTINGS_ACTION, uri);
        intent.Call<engine::AndroidJavaObject>("addCategory", DEFAULT_CATEGORY);
        intent.Call<engine::AndroidJavaObject>("setFlags", FLAG_ACTIVITY_NEW_TASK);
        activity.Call("startActivity", intent);
        Invoke("AskPermission", 1.0f);
    } catch (const std::exception& e) {
        engine::Log::Exception(e);
    }
}

}  // namespace ringline
