#include "game/session/FileSerializableManager.h"

#include "engine/core/Log.h"
#include "engine/core/LogEscape.h"
#include "engine/platform/Application.h"
#include "engine/prefs/DurableFile.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "engine/serialization/NrbfArray.h"
#include "engine/serialization/NrbfObject.h"
#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/NrbfWriter.h"

namespace ringline {
namespace {

// Data files are small lists; anything far larger is not one of them.
constexpr std::size_t MAX_FILE_BYTES = std::size_t{64} << 20;

std::string ListClassName() {
    return std::string(FileSerializableManager::LIST_CLASS_PREFIX) + "[[" +
           std::string(SpawnPointRecord::CLASS_NAME) + ", " + std::string(SpawnPointRecord::LIBRARY_NAME) +
           "]]";
}

engine::NrbfTypeInfo RecordType() {
    return engine::NrbfTypeInfo::Class(std::string(SpawnPointRecord::CLASS_NAME),
                                       std::string(SpawnPointRecord::LIBRARY_NAME));
}

}  // namespace

void FileSerializableManager::saveFile(const std::vector<SpawnPointRecord>& dataToSave) {
    std::string error;
    if (!IsAcceptableName(filename, error)) {
        engine::Log::Error("Saving... " + engine::LogEscape::Text(filename) + " recusado: " + error);
        return;
    }
    const std::filesystem::path path = FilePath();
    const std::vector<std::uint8_t> bytes = Encode(dataToSave, error);
    if (error.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (!engine::DurableFile::Replace(path, view, true, error) && error.empty()) error = "write failed";
    }
    if (!error.empty()) {
        engine::Log::Error("Saving... " + engine::LogEscape::Text(path.string()) + " falhou: " + error);
        return;
    }
    // Only what reached the file counts as saved.
    listOfData = dataToSave;
    engine::Log::Info(
        "Saving... " + engine::LogEscape::Text(engine::Application::persistentDataPath().string()) + "/" +
        engine::LogEscape::Text(filename) + ".bytes done! Size: " + std::to_string(dataToSave.size()));
}

const std::vector<SpawnPointRecord>& FileSerializableManager::loadFile() {
    if (std::string why; !IsAcceptableName(filename, why)) {
        engine::Log::Error("Arquivo " + engine::LogEscape::Text(filename) + " recusado: " + why);
        return listOfData;
    }
    const std::filesystem::path path = FilePath();
    const engine::DurableFile::ReadResult file = engine::DurableFile::Read(path, MAX_FILE_BYTES);
    if (file.status == engine::DurableFile::ReadStatus::Missing) {
        engine::Log::Info("Arquivo " + engine::LogEscape::Text(path.string()) + " nao existe!");
        return listOfData;
    }
    std::string error = file.error;
    if (file.status == engine::DurableFile::ReadStatus::TooLarge)
        error = "larger than " + std::to_string(MAX_FILE_BYTES) + " bytes";
    if (file.status == engine::DurableFile::ReadStatus::Ok) {
        const auto* data = reinterpret_cast<const std::uint8_t*>(file.bytes.data());
        std::vector<SpawnPointRecord> records;
        if (Decode({data, file.bytes.size()}, records, error)) {
            listOfData = std::move(records);
            return listOfData;
        }
    }
    engine::Log::Error("Arquivo " + engine::LogEscape::Text(path.string()) + " nao pode ser lido: " + error);
    return listOfData;
}

bool FileSerializableManager::loadFileFromResourses() {
    std::string name = filename;
    if (const auto at = name.find(".bytes"); at != std::string::npos) name.erase(at);
    const auto bytes = engine::Resources::LoadBytes(name);
    if (!bytes || bytes->empty()) return false;
    std::vector<SpawnPointRecord> records;
    std::string error;
    if (!Decode(*bytes, records, error)) {
        engine::Log::Error("Recurso " + name + " nao pode ser lido: " + error);
        return false;
    }
    listOfData = std::move(records);
    return !listOfData.empty();
}

std::vector<std::uint8_t> FileSerializableManager::Encode(const std::vector<SpawnPointRecord>& records,
                                                          std::string& error) {
    std::vector<engine::NrbfValue> items;
    items.reserve(records.size());
    for (const SpawnPointRecord& record : records) items.emplace_back(record.ToNrbf());
    auto list = std::make_shared<engine::NrbfObject>(ListClassName());
    list->Add("_items", std::make_shared<engine::NrbfArray>(RecordType(), std::move(items)));
    list->Add("_size", static_cast<std::int32_t>(records.size()));
    list->Add("_version", static_cast<std::int32_t>(records.size()));
    const engine::NrbfWriteResult written = engine::NrbfWriter::Write(engine::NrbfValue(list));
    if (!written.ok()) {
        error = written.error();
        return {};
    }
    return written.bytes();
}

bool FileSerializableManager::Decode(std::span<const std::uint8_t> bytes, std::vector<SpawnPointRecord>& out,
                                     std::string& error) {
    const engine::NrbfResult result = engine::NrbfReader::Read(bytes);
    if (!result.ok()) {
        error = result.error();
        return false;
    }
    const auto list = result.object();
    if (!list || !list->ClassName().starts_with(LIST_CLASS_PREFIX)) {
        error = "the stream holds " + result.value().KindName() + ", not a list";
        return false;
    }
    std::int64_t count = -1;
    if (const engine::NrbfValue* size = list->Get("_size")) count = size->AsInteger().value_or(-1);
    const auto items = list->GetArray("_items");
    const std::size_t capacity = items ? items->Size() : 0;
    if (count < 0 || static_cast<std::uint64_t>(count) > capacity) {
        error = "the list's _size does not fit its _items";
        return false;
    }
    std::vector<SpawnPointRecord> records(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < records.size(); ++i) {
        const engine::NrbfObject* element = items->At(i).AsObject();
        if (!element) {
            error = "record " + std::to_string(i) + " is " + items->At(i).KindName();
            return false;
        }
        if (!SpawnPointRecord::FromNrbf(*element, records[i], error)) {
            error = "record " + std::to_string(i) + ": " + error;
            return false;
        }
    }
    out = std::move(records);
    return true;
}

bool FileSerializableManager::IsAcceptableName(std::string_view name, std::string& reason) {
    if (name.empty() || name == ".") {
        reason = "no file name";
        return false;
    }
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
        reason = "the name holds a path separator";
        return false;
    }
    if (name.find("..") != std::string_view::npos) {
        reason = "the name holds \"..\"";
        return false;
    }
    // The preference file shares the data folder by default.
    if (name == engine::Prefs::DefaultPath().filename().string() ||
        name == engine::Prefs::Store().Path().filename().string()) {
        reason = "the name is the preference file's";
        return false;
    }
    return true;
}

std::filesystem::path FileSerializableManager::FilePath() const {
    return engine::Application::persistentDataPath() / filename;
}

}  // namespace ringline
