// The component of the start scene: closes its dialogs and opens "LoadingScene" before the first frame.
// The dialogs' buttons and a host's permission service call the rest, which acts in split builds only.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "services/buildconfig/VaroBuildConfig.h"

namespace engine {
class GameObject;
}

namespace ringline {

class VaroAndroidPermissions : public engine::Behaviour {
    RINGLINE_COMPONENT(VaroAndroidPermissions)

  public:
    static constexpr const char* LOADING_SCENE = "LoadingScene";
    static constexpr const char* FOREVER_DENIED = "PERMISSION_FOREVER_DENIED";
    static constexpr const char* SETTINGS_ACTION = "android.settings.APPLICATION_DETAILS_SETTINGS";
    static constexpr const char* DEFAULT_CATEGORY = "android.intent.category.DEFAULT";
    // Android's flag that starts the activity in a new task.
    static constexpr int FLAG_ACTIVITY_NEW_TASK = 0x10000000;

    engine::Ref<engine::GameObject> askPermissionDialog;
    engine::Ref<engine::GameObject> openSettingsDialog;
    engine::Ref<engine::GameObject> warning;

    // Whether the game data ships apart from the package; the build's flag (tests of an unsplit build
    // lower it).
    static inline bool splitAndroidBinary = VaroBuildConfig::SPLIT_ANDROID_BINARY;

    VaroAndroidPermissions() = default;
    VaroAndroidPermissions(const VaroAndroidPermissions& other)
        : Behaviour(other),
          askPermissionDialog(other.askPermissionDialog),
          openSettingsDialog(other.openSettingsDialog),
          warning(other.warning) {}

    void Start() override;

    void CloseDialogAndStartLoading();
    void AskPermission();
    // The result of a runtime permission request: granted flag and the permission service's message.
    void PermissionRequestCallback(bool status, const std::string& message);
    // Opens this application's page of the system settings through the Android bridge.
    void OpenSettings();

    RINGLINE_OPERATIONS(VaroAndroidPermissions, RINGLINE_OP(VaroAndroidPermissions, AskPermission),
                        RINGLINE_OP(VaroAndroidPermissions, OpenSettings),
                        RINGLINE_OP(VaroAndroidPermissions, CloseDialogAndStartLoading))

  private:
    static void SetActive(const engine::Ref<engine::GameObject>& object, bool active);
};

}  // namespace ringline
