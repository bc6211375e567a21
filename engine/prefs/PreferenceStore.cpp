#include "engine/prefs/PreferenceStore.h"

#include <bit>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/prefs/BrowserStorage.h"
#include "engine/prefs/DurableFile.h"

namespace engine {
namespace {

bool SameValue(const PreferenceValue& a, const PreferenceValue& b) {
    if (a.index() != b.index()) return false;
    // Bit-wise, so -0 differs from 0 and a NaN equals itself.
    if (auto* f = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path path) : file(std::move(path)) {
    std::error_code ec;
    // A folder that cannot be made is reported by the first save.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    DurableFile::RemoveStaleTemporaries(file);
    Load();
}

void PreferenceStore::Load() {
    DurableFile::ReadResult read = DurableFile::Read(file, PreferenceCodec::MAX_FILE_BYTES);
    switch (read.status) {
        case DurableFile::ReadStatus::Missing:
            return;
        case DurableFile::ReadStatus::Unreadable:
            keepExisting = true;
            keepTag = "unreadable";
            Log::Error("Preferences file '" + file.string() + "' cannot be read (" + read.error +
                       "); starting empty, the file is kept until a save can move it aside");
            return;
        case DurableFile::ReadStatus::TooLarge:
            MoveDamagedAside("larger than " + std::to_string(PreferenceCodec::MAX_FILE_BYTES) + " bytes");
            return;
        case DurableFile::ReadStatus::Ok:
            break;
    }
    std::string error;
    if (!PreferenceCodec::Decode(read.bytes, values, error)) MoveDamagedAside(error);
}

void PreferenceStore::MoveDamagedAside(const std::string& reason) {
    values.clear();
    DurableFile::AsideResult aside = DurableFile::MoveAside(file, "damaged", sync);
    const std::string what = "Preferences file '" + file.string() + "' is damaged (" + reason + ")";
    switch (aside.status) {
        case DurableFile::AsideStatus::Moved:
            Log::Error(what + "; moved aside to '" + aside.aside.string() + "', starting empty");
            return;
        case DurableFile::AsideStatus::Missing:
            Log::Error(what + "; it vanished before it could be moved aside, starting empty");
            return;
        case DurableFile::AsideStatus::Failed:
            keepExisting = true;
            keepTag = "damaged";
            Log::Error(what + " and could not be moved aside (" + aside.error +
                       "); starting empty, it is kept until a save can move it aside");
            return;
    }
}

void PreferenceStore::Put(std::string_view key, PreferenceValue value) {
    auto it = values.find(key);
    if (it == values.end()) {
        values.emplace(std::string(key), std::move(value));
    } else if (SameValue(it->second, value)) {
        return;
    } else {
        it->second = std::move(value);
    }
    dirty = true;
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    Put(key, value);
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
    Put(key, value);
}
void PreferenceStore::SetString(std::string_view key, std::string value) {
    Put(key, std::move(value));
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t def) const {
    auto it = values.find(key);
    if (it == values.end()) return def;
    auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : def;
}

float PreferenceStore::GetFloat(std::string_view key, float def) const {
    auto it = values.find(key);
    if (it == values.end()) return def;
    auto* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string PreferenceStore::GetString(std::string_view key, std::string def) const {
    auto it = values.find(key);
    if (it == values.end()) return def;
    auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = values.find(key);
    if (it == values.end()) return;
    values.erase(it);
    dirty = true;
}

void PreferenceStore::DeleteAll() {
    if (values.empty()) return;
    values.clear();
    dirty = true;
}

bool PreferenceStore::Save() {
    if (!dirty) return true;
    std::string bytes;
    std::string error;
    if (!PreferenceCodec::Encode(values, bytes, error)) {
        Log::Error("Preferences could not be saved to '" + file.string() + "': " + error);
        return false;
    }
    if (keepExisting) {
        DurableFile::AsideResult aside = DurableFile::MoveAside(file, keepTag, sync);
        if (aside.status == DurableFile::AsideStatus::Failed) {
            Log::Error("Preferences not saved to '" + file.string() +
                       "': the file there could not be loaded and cannot be moved aside (" + aside.error +
                       ")");
            return false;
        }
        if (aside.status == DurableFile::AsideStatus::Moved) {
            Log::Info("Preferences file '" + file.string() + "' moved aside to '" + aside.aside.string() +
                      "'");
        }
        keepExisting = false;
    }
    if (!DurableFile::Replace(file, bytes, sync, error)) {
        Log::Error("Preferences could not be saved to '" + file.string() + "': " + error);
        return false;
    }
    dirty = false;
    BrowserStorage::Persist();
    return true;
}

}  // namespace engine
