// The player's settings, kept in the preference store: speed unit, master, effects and engine volumes,
// quality level. The settings panel changes them; the game scene and each new locomotive apply them.
#pragma once

#include <string_view>

namespace ringline {

struct GameSettings {
    static constexpr std::string_view KEY_SPEED_MPH = "SETTINGS_SPEED_MPH";
    static constexpr std::string_view KEY_VOLUME_MASTER = "SETTINGS_VOLUME_MASTER";
    static constexpr std::string_view KEY_VOLUME_EFFECTS = "SETTINGS_VOLUME_EFFECTS";
    static constexpr std::string_view KEY_VOLUME_ENGINE = "SETTINGS_VOLUME_ENGINE";
    // Absent until the player picks one: the loading screen's automatic choice stands until then.
    static constexpr std::string_view KEY_QUALITY = "SETTINGS_QUALITY_LEVEL";

    static bool speedInMph();
    static float volume(std::string_view key);  // 1 when never set
    static void SetSpeedInMph(bool mph);
    static void SetVolume(std::string_view key, float value);
    static void SetQuality(int level);

    // Volumes and quality to the engine, the unit to the current locomotive and its HUD.
    static void ApplyAll();
    static void ApplyToLocomotive();
};

}  // namespace ringline
