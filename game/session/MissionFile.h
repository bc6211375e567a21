// The five-line mission file, written by the mission generator and read by TrainConfig. Both sides go
// through this class so the format lives in one place.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "game/session/MissionConfig.h"

namespace ringline {

class MissionFile {
  public:
    // LF between lines, no newline after the last one. TotalDistance comes from the record; the station
    // count line is the length of StationList.
    static std::string Compose(const MissionConfig& mission);
    // Lenient as the shipped game reads: fields that do not parse as integers read as 0, a flag is true
    // unless it is exactly "0", TotalDistance stays 0, and missing lines or fields leave their defaults.
    // A CR before each LF is not removed (such files read wrong; they are kept with LF only).
    static MissionConfig Parse(std::string_view text, int missionNumber);
    // Parse, then refuse what the mission setup and the stop points would index out of range: a file
    // larger than MAX_BYTES, fewer than two stations, a station outside 0 to 11, or a stop flag count
    // other than the station count. `error` then says why and names the file's line.
    static std::optional<MissionConfig> Read(std::string_view text, int missionNumber, std::string& error);

    // A generated file is under 100 bytes; nothing near this is a mission.
    static constexpr std::size_t MAX_BYTES = 64 * 1024;

    // Integer text as the reader accepts it: optional white space around, an optional sign, decimal
    // digits, in the 32-bit range; 0 for anything else.
    static std::int32_t ParseField(std::string_view field);
};

}  // namespace ringline
