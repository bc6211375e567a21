#include "game/menus/SettingsPanelController.h"

#include <cmath>

#include "engine/platform/QualitySettings.h"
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
