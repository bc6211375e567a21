// Saves a list of records to a file in the persistent data folder and loads it back, or loads such a list
// from a byte resource shipped with the game. An authoring utility; nothing in the game flow uses it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/session/SpawnPointRecord.h"

namespace ringline {

class FileSerializableManager {
  public:
    // Used unchanged as the file name: no extension is added.
    std::string filename = "dados";
    // The records last saved, loaded or given.
    std::vector<SpawnPointRecord> listOfData;

    explicit FileSerializableManager(std::string filename_) : filename(std::move(filename_)) {}

    // listOfData becomes dataToSave only once the file holds it.
    void saveFile(const std::vector<SpawnPointRecord>& dataToSave);
    // The list read from the file; when the file is missing or unreadable the list stays as it was.
    const std::vector<SpawnPointRecord>& loadFile();
    // True when the resource named by filename (without ".bytes") holds at least one record.
    bool loadFileFromResourses();

    // The stream form of a list of records, and back; Decode refuses anything else with `error` set.
    static std::vector<std::uint8_t> Encode(const std::vector<SpawnPointRecord>& records, std::string& error);
    static bool Decode(std::span<const std::uint8_t> bytes, std::vector<SpawnPointRecord>& out,
                       std::string& error);

    // A data file is a plain name inside the data folder: no path separator, no "..", and not the
    // preference file's name (saving over it would lose the player's progress).
    static bool IsAcceptableName(std::string_view name, std::string& reason);

    static constexpr std::string_view LIST_CLASS_PREFIX = "System.Collections.Generic.List`1";

  private:
    std::filesystem::path FilePath() const;
};

}  // namespace ringline
