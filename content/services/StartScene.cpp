#include "content/services/StartScene.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/OperationBinding.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSprites.h"
#include "services/core/PublishSettingsController.h"
#include "services/core/VaroAndroidPermissions.h"

namespace content {
namespace {

using engine::GameObject;

const engine::Vec4 BACKGROUND{0.06f, 0.08f, 0.12f, 1.0f};
const engine::Vec4 PANEL{0.13f, 0.15f, 0.20f, 0.97f};
const engine::Vec4 TEXT{0.92f, 0.94f, 0.97f, 1.0f};

engine::Text* Message(GameObject* parent, const char* text, engine::Vec2 position, engine::Vec2 size) {
    engine::Text* label =
        engine::UiFactory::CreateText("Message", parent, text, 26, engine::TextAnchor::MiddleCenter, TEXT);
    label->rectTransform().SetSizeDelta(size);
    label->rectTransform().SetAnchoredPosition(position);
    return label;
}

}  // namespace

GameObject* StartScene::Dialog(GameObject* canvas, const char* name, const char* message,
                               const char* buttonLabel, ringline::VaroAndroidPermissions* target,
                               const char* operation) {
    engine::Image* panel = engine::UiFactory::CreateImage(
        name, canvas, engine::UiSprites::RoundedRect(18.0f, PANEL), {1, 1, 1, 1});
    panel->type = engine::Image::Type::Sliced;
    panel->rectTransform().SetSizeDelta({640.0f, 280.0f});
    GameObject* dialog = &panel->gameObject();
    Message(dialog, message, {0.0f, 40.0f}, {580.0f, 140.0f});
    engine::Button* button = engine::UiFactory::CreateButton("Button", dialog, buttonLabel, {260.0f, 60.0f});
    button->rectTransform()->SetAnchoredPosition({0.0f, -80.0f});
    button->onClick.AddBinding(engine::OperationBinding::ToComponent(target, operation));
    dialog->SetActive(false);
    return dialog;
}

void StartScene::Build() {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = engine::Camera::MAIN_CAMERA_TAG;
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->clearFlags = engine::Camera::ClearFlags::SolidColor;
    camera->backgroundColor = BACKGROUND;

    GameObject::Create("PublishSettings")->AddComponent<ringline::PublishSettingsController>();

    GameObject* canvas = engine::UiFactory::CreateCanvas("PermissionCanvas");
    auto* permissions = canvas->AddComponent<ringline::VaroAndroidPermissions>();
    permissions->askPermissionDialog =
        Dialog(canvas, "AskPermissionDialog", "Ringline needs access to its game data to start.", "Allow",
               permissions, "AskPermission");
    permissions->openSettingsDialog = Dialog(
        canvas, "OpenSettingsDialog", "Access was denied. Open the settings of this application to allow it.",
        "Open settings", permissions, "OpenSettings");

    engine::Text* warning = Message(canvas, "The game cannot start without access to its data.",
                                    {0.0f, -220.0f}, {900.0f, 50.0f});
    warning->gameObject().name = "Warning";
    warning->color = {1.0f, 0.55f, 0.35f, 1.0f};
    warning->gameObject().SetActive(false);
    permissions->warning = &warning->gameObject();
}

void StartScene::Register() {
    engine::SceneManager::RegisterScene(NAME, BUILD_INDEX, [] { Build(); });
}

}  // namespace content
