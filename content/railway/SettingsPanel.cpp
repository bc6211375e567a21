#include "content/railway/SettingsPanel.h"

#include <string>

#include "content/ui/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/platform/QualitySettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/OperationBinding.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSprites.h"
#include "game/menus/SettingsPanelController.h"
#include "services/ads/VaroCanvasResizer.h"

namespace content {

using namespace engine;

namespace {
const Vec4 INK{0.97f, 0.97f, 0.95f, 1};
const Vec4 DIM_INK{0.70f, 0.73f, 0.78f, 1};
const Vec4 PANEL{0.09f, 0.11f, 0.15f, 0.96f};
const Vec4 PANEL_EDGE{0.30f, 0.34f, 0.42f, 1};

Text* Label(GameObject* parent, const std::string& name, const std::string& text, int size, Vec2 pos, Vec2 box,
            TextAnchor align = TextAnchor::MiddleLeft, Vec4 color = INK) {
    return UiKit::Label(name, parent, text, size, pos, box, color, align);
}

Slider* Row(GameObject* parent, const std::string& name, const std::string& caption, float y, float max, bool whole) {
    Label(parent, name + "Label", caption, 28, {-410, y}, {200, 60});
    Slider* s = UiFactory::CreateSlider(name, parent, {340, 56}, 0, max);
    s->SetWholeNumbers(whole);
    s->GetComponent<RectTransform>()->SetAnchoredPosition({-110, y});
    return s;
}

Button* Face(GameObject* parent, const std::string& name, const std::string& caption, Vec2 pos, Vec2 size,
             GameObject* target, const std::string& op) {
    Button* b = UiKit::CaptionButton(
        name, parent, UiSprites::ButtonFace(20, {0.16f, 0.19f, 0.25f, 1}, {0.27f, 0.31f, 0.39f, 1}, PANEL_EDGE, 2),
        caption, 28, INK, {0.5f, 0.5f}, pos, size);
    b->onClick.AddBinding(OperationBinding::ToObject(target, op));
    return b;
}
}  // namespace

ringline::SettingsPanelController* SettingsPanel::Build() {
    GameObject* canvas = UiFactory::CreateCanvas("Settings", {1280, 720}, 0.5f, 40);
    auto* controller = canvas->AddComponent<ringline::SettingsPanelController>();
    GameObject* panel = &UiFactory::CreateStretched("SettingsPanel", canvas)->gameObject();
    canvas->AddComponent<ringline::VaroCanvasResizer>();
    panel->AddComponent<Image>()->color = {0, 0, 0, 0.55f};
    Image* box =
        UiKit::Sliced("Box", panel, UiSprites::RoundedRect(24, PANEL, PANEL_EDGE, 2), {0.5f, 0.5f}, {0, 0}, {1180, 620});
    GameObject* b = &box->gameObject();
    Label(b, "Title", "SETTINGS", 44, {-250, 255}, {600, 60}, TextAnchor::MiddleCenter);
    controller->masterVolume = Row(b, "MasterVolume", "Volume", 150, 1, false);
    controller->effectsVolume = Row(b, "EffectsVolume", "Effects", 60, 1, false);
    controller->engineVolume = Row(b, "EngineVolume", "Engine", -30, 1, false);
    controller->qualityLevel =
        Row(b, "QualityLevel", "Quality", -120, static_cast<float>(QualitySettings::Levels().size() - 1), true);
    controller->qualityName = Label(b, "QualityName", "", 24, {-110, -170}, {340, 34}, TextAnchor::MiddleCenter, DIM_INK);
    Button* unit = Face(b, "ButtonSpeedUnit", "SPEED: KM/H", {-140, -250}, {330, 84}, canvas, "ToggleSpeedUnit");
    controller->speedUnit = unit->transform().Find("Text")->gameObject().GetComponent<Text>();
    Label(b, "KeyMapTitle", "KEYS", 30, {370, 200}, {380, 44}, TextAnchor::MiddleCenter);
    Label(b, "KeyMapActions", "Throttle\nBrake\nSafe brake\nChange view\nHorn / Bell\nBack", 23, {280, 40}, {170, 260},
          TextAnchor::UpperLeft, INK);
    Label(b, "KeyMapKeys", "W / S, Up / Down\nE / Q, PgDn / PgUp\nSpace\nC\nH / B\nEsc", 23, {480, 40}, {250, 260},
          TextAnchor::UpperLeft, DIM_INK);
    Face(b, "ButtonClose", "CLOSE", {400, -250}, {260, 92}, canvas, "Close");
    controller->panel = panel;
    panel->SetActive(false);
    return controller;
}

}  // namespace content
