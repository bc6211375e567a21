#include "game/menus/GameSettings.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/QualitySettings.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/locomotive/TrainEngine.h"

namespace ringline {

using namespace engine;

bool GameSettings::speedInMph() { return Prefs::GetInt(KEY_SPEED_MPH) != 0; }

float GameSettings::volume(std::string_view key) { return std::clamp(Prefs::GetFloat(key, 1.0f), 0.0f, 1.0f); }

void GameSettings::SetSpeedInMph(bool mph) {
    Prefs::SetInt(KEY_SPEED_MPH, mph ? 1 : 0);
    Prefs::Save();
    ApplyToLocomotive();
}

void GameSettings::SetVolume(std::string_view key, float value) {
    Prefs::SetFloat(key, std::clamp(value, 0.0f, 1.0f));
    Prefs::Save();
    ApplyAll();
}

void GameSettings::SetQuality(int level) {
    const int last = static_cast<int>(QualitySettings::Levels().size()) - 1;
    Prefs::SetInt(KEY_QUALITY, std::clamp(level, 0, last));
    Prefs::Save();
    ApplyAll();
}

void GameSettings::ApplyAll() {
    if (World* world = World::TryCurrent()) {
        auto& audio = world->Get<AudioSystem>();
        audio.SetMasterVolume(volume(KEY_VOLUME_MASTER));
        audio.SetGroupVolume(AudioGroup::Effects, volume(KEY_VOLUME_EFFECTS));
        audio.SetGroupVolume(AudioGroup::Engine, volume(KEY_VOLUME_ENGINE));
    }
    if (Prefs::HasKey(KEY_QUALITY) && Prefs::GetInt(KEY_QUALITY) != QualitySettings::GetQualityLevel())
        QualitySettings::SetQualityLevel(Prefs::GetInt(KEY_QUALITY));
    ApplyToLocomotive();
}

void GameSettings::ApplyToLocomotive() {
    const bool mph = speedInMph();
    if (TrainEngine::instance) TrainEngine::instance->showKMH = !mph;
    if (!TrainEngine::gameHUD || TrainEngine::gameHUD->transform().childCount() == 0) return;
    if (Transform* unit = TrainEngine::gameHUD->transform().GetChild(0)->Find("SpeedometerBackground/Unit"))
        if (auto* text = unit->gameObject().GetComponent<Text>()) text->text = mph ? "mph" : "km/h";
}

}  // namespace ringline
