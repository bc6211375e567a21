#include "game/session/MissionFile.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "game/session/Stations.h"

namespace ringline {
namespace {

constexpr std::string_view TRIM_SET = "\n, ";

std::string_view Trim(std::string_view text, std::string_view set) {
    const auto first = text.find_first_not_of(set);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(set);
    return text.substr(first, last - first + 1);
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const auto at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// The line's fields after its label, once the trim set is stripped from both ends.
std::vector<std::string_view> Values(const std::vector<std::string_view>& lines, std::size_t index) {
    if (index >= lines.size()) return {};
    std::vector<std::string_view> fields = Split(Trim(lines[index], TRIM_SET), ',');
    fields.erase(fields.begin());
    return fields;
}

bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Parse drops the line breaks before the first line; the file's own line numbers count them.
int FirstLineNumber(std::string_view text) {
    const auto first = text.find_first_not_of(TRIM_SET);
    const std::string_view lead = text.substr(0, first == std::string_view::npos ? text.size() : first);
    return 1 + static_cast<int>(std::count(lead.begin(), lead.end(), '\n'));
}

std::string AtLine(int line) {
    return "line " + std::to_string(line) + ": ";
}

}  // namespace

std::string MissionFile::Compose(const MissionConfig& mission) {
    std::string text = "StationsCount," + std::to_string(mission.StationList.size()) + "\n";
    text += "TotalDistance," + std::to_string(mission.TotalDistance) + "\n";
    text += "StationsList,";
    for (std::int32_t station : mission.StationList) text += std::to_string(station) + ",";
    text += "\nStationsEnabled,";
    for (bool stop : mission.StationEnabled) text += stop ? "1," : "0,";
    text += "\nInvertedTrack,";
    text += mission.IsInverted ? "1," : "0,";
    return text;
}

MissionConfig MissionFile::Parse(std::string_view text, int missionNumber) {
    MissionConfig mission;
    mission.MissionNumber = missionNumber;
    const std::vector<std::string_view> lines = Split(Trim(text, TRIM_SET), '\n');

    const auto count = Values(lines, 0);
    if (!count.empty()) mission.StationCount = ParseField(count[0]);
    for (std::string_view field : Values(lines, 2)) mission.StationList.push_back(ParseField(field));
    for (std::string_view field : Values(lines, 3)) mission.StationEnabled.push_back(field != "0");
    const auto inverted = Values(lines, 4);
    if (!inverted.empty()) mission.IsInverted = inverted[0] != "0";
    return mission;
}

std::optional<MissionConfig> MissionFile::Read(std::string_view text, int missionNumber, std::string& error) {
    if (text.size() > MAX_BYTES) {
        error = std::to_string(text.size()) + " bytes, more than " + std::to_string(MAX_BYTES);
        return std::nullopt;
    }
    MissionConfig mission = Parse(text, missionNumber);
    const int listLine = FirstLineNumber(text) + 2;
    const std::size_t stations = mission.StationList.size();
    if (stations < 2) {
        error = AtLine(listLine) + std::to_string(stations) + " stations, a mission needs at least two";
        return std::nullopt;
    }
    for (std::int32_t station : mission.StationList) {
        if (!Stations::IsValid(station)) {
            error = AtLine(listLine) + "station " + std::to_string(station) + " is not one of 0 to " +
                    std::to_string(Stations::COUNT - 1);
            return std::nullopt;
        }
    }
    if (mission.StationEnabled.size() != stations) {
        error = AtLine(listLine + 1) + std::to_string(mission.StationEnabled.size()) + " stop flags for " +
                std::to_string(stations) + " stations";
        return std::nullopt;
    }
    return mission;
}

std::int32_t MissionFile::ParseField(std::string_view field) {
    while (!field.empty() && IsWhite(field.front())) field.remove_prefix(1);
    while (!field.empty() && IsWhite(field.back())) field.remove_suffix(1);
    if (!field.empty() && field.front() == '+') {
        field.remove_prefix(1);
        if (!field.empty() && field.front() == '-') return 0;
    }
    if (field.empty()) return 0;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc{} || end != field.data() + field.size()) return 0;
    return value;
}

}  // namespace ringline
