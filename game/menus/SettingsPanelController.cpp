#include "game/menus/SettingsPanelController.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/QualitySettings.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menus/GameSettings.h"

namespace ringline {

using namespace engine;

void SettingsPanelController::Start() {
    GameSettings::ApplyAll();
    const auto bind = [](Slider* slider, std::string_view key) {
        if (slider) slider->onValueChanged.AddListener([key](float v) { GameSettings::SetVolume(key, v); });
    };
    bind(masterVolume.get(), GameSettings::KEY_VOLUME_MASTER);
    bind(effectsVolume.get(), GameSettings::KEY_VOLUME_EFFECTS);
    bind(engineVolume.get(), GameSettings::KEY_VOLUME_ENGINE);
    if (qualityLevel)
        qualityLevel->onValueChanged.AddListener([this](float v) {
            GameSettings::SetQuality(static_cast<int>(std::lround(v)));
            Refresh();
        });
    Refresh();
}

void SettingsPanelController::LateUpdate() {
    if (!panel || !panel->activeInHierarchy()) return;
    auto* area = panel->GetComponent<RectTransform>();
    Transform* box = panel->transform().Find("Box");
    auto* boxRect = box ? box->gameObject().GetComponent<RectTransform>() : nullptr;
    if (!area || !boxRect) return;
    const Vec2 room = area->size() * FIT_MARGIN;
    const Vec2 need = boxRect->size();
    if (need.x <= 0 || need.y <= 0) return;
    const float scale = std::min({1.0f, room.x / need.x, room.y / need.y});
    box->SetLocalScale({scale, scale, 1});
}

void SettingsPanelController::Open() {
    Refresh();
    if (panel) panel->SetActive(true);
}

void SettingsPanelController::Close() {
    if (panel) panel->SetActive(false);
}

void SettingsPanelController::ToggleSpeedUnit() {
    GameSettings::SetSpeedInMph(!GameSettings::speedInMph());
    Refresh();
}

void SettingsPanelController::Refresh() {
    if (masterVolume) masterVolume->SetValueWithoutNotify(GameSettings::volume(GameSettings::KEY_VOLUME_MASTER));
    if (effectsVolume) effectsVolume->SetValueWithoutNotify(GameSettings::volume(GameSettings::KEY_VOLUME_EFFECTS));
    if (engineVolume) engineVolume->SetValueWithoutNotify(GameSettings::volume(GameSettings::KEY_VOLUME_ENGINE));
    const int level = QualitySettings::GetQualityLevel();
    if (qualityLevel) qualityLevel->SetValueWithoutNotify(static_cast<float>(level));
    if (qualityName && level >= 0 && level < static_cast<int>(QualitySettings::Levels().size()))
        qualityName->text = QualitySettings::Levels()[static_cast<std::size_t>(level)].name;
    if (speedUnit) speedUnit->text = GameSettings::speedInMph() ? "SPEED: MPH" : "SPEED: KM/H";
}

}  // namespace ringline
