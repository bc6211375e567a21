// A durable key-value store of ints, floats and strings, kept in memory and flushed to one file.
// The game reaches it through Prefs; tests and tools may own one directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/prefs/PreferenceCodec.h"

namespace engine {

class PreferenceStore {
  public:
    // Loads `file` when it exists. A damaged file is moved aside and an unreadable one is left in
    // place until a save can move it aside; both are logged and the store starts empty.
    explicit PreferenceStore(std::filesystem::path file);
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // A key holds one type at a time; setting it with another type replaces it.
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string value);

    // Reading a missing key, or a key of another type, returns `def`.
    std::int32_t GetInt(std::string_view key, std::int32_t def = 0) const;
    float GetFloat(std::string_view key, float def = 0.f) const;
    std::string GetString(std::string_view key, std::string def = "") const;

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    std::size_t KeyCount() const { return values.size(); }

    // Writes the store to its file when it has changed. Returns false, logs the reason and keeps the
    // old file when the write fails.
    bool Save();
    bool Dirty() const { return dirty; }
    // fsync of the file and its folder on each save; on by default.
    void SetSyncEnabled(bool enabled) { sync = enabled; }
    const std::filesystem::path& Path() const { return file; }

  private:
    void Load();
    void MoveDamagedAside(const std::string& reason);
    void Put(std::string_view key, PreferenceValue value);

    std::filesystem::path file;
    PreferenceMap values;
    bool dirty = false;
    bool sync = true;
    // A file we could not load still sits at the path; it must be moved aside before a save replaces it.
    bool keepExisting = false;
    std::string keepTag;
};

}  // namespace engine
