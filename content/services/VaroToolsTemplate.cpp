#include "content/services/VaroToolsTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSprites.h"
#include "game/session/VaroBilling.h"
#include "services/ads/VaroAds.h"
#include "services/ads/VaroAdsScreens.h"
#include "services/core/VaroTools.h"
#include "services/notifications/VaroLocalNotification.h"
#include "services/recording/VaroRecGamePlay.h"
#include "services/social/VaroSocial.h"

namespace content {

using engine::GameObject;

GameObject* VaroToolsTemplate::Build() {
    GameObject* root = GameObject::Create(ringline::VaroTools::OBJECT_NAME);
    auto* ads = root->AddComponent<ringline::VaroAds>();
    auto* ledger = root->AddComponent<ringline::VaroBilling>();
    auto* notifications = root->AddComponent<ringline::VaroLocalNotification>();
    auto* recording = root->AddComponent<ringline::VaroRecGamePlay>();
    auto* social = root->AddComponent<ringline::VaroSocial>();
    // Last, so every service is awake when the root starts them.
    auto* tools = root->AddComponent<ringline::VaroTools>();
    tools->_Ads = ads;
    tools->_FuelLedger = ledger;
    tools->_LocalNotification = notifications;
    tools->_RecordGameplay = recording;
    tools->_Social = social;

    ringline::VaroAdsScreens::Build(*ads);
    BuildRecordingOverlay(*root);
    return root;
}

void VaroToolsTemplate::BuildRecordingOverlay(GameObject& root) {
    GameObject* canvas = engine::UiFactory::CreateCanvas("RecGamePlayCanvas", {1280.0f, 720.0f}, 0.5f, 800);
    canvas->transform().SetParent(&root.transform(), false);
    auto* recording = root.GetComponent<ringline::VaroRecGamePlay>();

    // A red dot that blinks while recording and a stop button beside it, for each recording kind.
    auto indicator = [canvas](const char* name, engine::Vec2 position) {
        engine::Image* image = engine::UiFactory::CreateImage(
            name, canvas, engine::UiSprites::Circle(24.0f, {0.90f, 0.12f, 0.12f, 1.0f}), {1, 1, 1, 1});
        engine::RectTransform& rect = image->rectTransform();
        rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        rect.SetSizeDelta({24.0f, 24.0f});
        rect.SetAnchoredPosition(position);
        return &image->gameObject();
    };
    auto stopButton = [canvas](const char* name, engine::Vec2 position) {
        engine::Image* image = engine::UiFactory::CreateImage(
            name, canvas, engine::UiSprites::RoundedRect(6.0f, {0.15f, 0.15f, 0.18f, 0.9f}), {1, 1, 1, 1});
        image->type = engine::Image::Type::Sliced;
        engine::RectTransform& rect = image->rectTransform();
        rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        rect.SetSizeDelta({48.0f, 48.0f});
        rect.SetAnchoredPosition(position);
        return &image->gameObject();
    };
    recording->recGamePlayCanvas = canvas;
    recording->imageBlinkFaceCam = indicator("ImageBlinkFaceCam", {40.0f, -40.0f});
    recording->stopButtonFaceCam = stopButton("StopButtonFaceCam", {84.0f, -40.0f});
    recording->imageBlinkScreenOnly = indicator("ImageBlinkScreenOnly", {40.0f, -100.0f});
    recording->stopButtonScreenOnly = stopButton("StopButtonScreenOnly", {84.0f, -100.0f});
}

void VaroToolsTemplate::Register() {
    engine::Resources::RegisterTemplate(ringline::VaroTools::TEMPLATE_PATH, &VaroToolsTemplate::Build);
}

}  // namespace content
