// The game's entry to its preferences: static calls forwarded to the current PreferenceStore.
// The app opens the store from --prefs; otherwise the first use opens the default path.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/prefs/PreferenceStore.h"

namespace engine {

class Prefs {
  public:
    static void SetInt(std::string_view key, std::int32_t value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string value) {
        Store().SetString(key, std::move(value));
    }
    static std::int32_t GetInt(std::string_view key, std::int32_t def = 0) {
        return Store().GetInt(key, def);
    }
    static float GetFloat(std::string_view key, float def = 0.f) { return Store().GetFloat(key, def); }
    static std::string GetString(std::string_view key, std::string def = "") {
        return Store().GetString(key, std::move(def));
    }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static bool Save() { return Store().Save(); }

    // Makes a store on `file` current, dropping the previous one (unsaved changes included).
    static PreferenceStore& Open(const std::filesystem::path& file);
    // The current store; opens DefaultPath() on first use.
    static PreferenceStore& Store();
    // Drops the current store so the next use opens again.
    static void Close();
    // $XDG_DATA_HOME/ringline/prefs.dat, else $HOME/.local/share/ringline/prefs.dat.
    static std::filesystem::path DefaultPath();
};

}  // namespace engine
