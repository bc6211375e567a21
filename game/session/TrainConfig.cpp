#include "game/session/TrainConfig.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "game/session/MissionFile.h"

namespace ringline {
namespace {

bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

}  // namespace

void TrainConfig::Start() {
    actual_mission_number = engine::Prefs::GetInt(ActualMissionKey(EntryName()));
    UpdateLabels();
    LoadAllMissions();
    // A stored index from an older or edited store may lie outside this set.
    actual_mission_number = StoredIndex();
}

void TrainConfig::UpdateLabels() {
    UnlockMission(0);
}

void TrainConfig::UnlockMission(int mission_number) {
    engine::Prefs::SetInt(MissionKey(EntryName(), mission_number), 1);
    engine::Prefs::Save();
}

bool TrainConfig::CheckIfActualMissionIsUnlocked() const {
    return engine::Prefs::GetInt(MissionKey(EntryName(), actual_mission_number)) != 0;
}

MissionConfig TrainConfig::GetActualMission() {
    actual_mission_number = StoredIndex();
    return MissionAt(actual_mission_number);
}

MissionConfig TrainConfig::GetNextMission() {
    if (missions.empty()) return MissionAt(0);
    actual_mission_number = std::min(actual_mission_number + 1, LastIndex());
    engine::Prefs::SetInt(ActualMissionKey(EntryName()), actual_mission_number);
    engine::Prefs::Save();
    return MissionAt(actual_mission_number);
}

MissionConfig TrainConfig::GetPreviousMission() {
    if (missions.empty()) return MissionAt(0);
    actual_mission_number = std::max(actual_mission_number - 1, 0);
    engine::Prefs::SetInt(ActualMissionKey(EntryName()), actual_mission_number);
    engine::Prefs::Save();
    return MissionAt(actual_mission_number);
}

void TrainConfig::StartActualMission() {
    engine::Prefs::SetString(ACTUAL_TRAIN_NAME, EntryName());
    engine::Prefs::SetInt(ACTUAL_MISSION_NUMBER, actual_mission_number);
    engine::Prefs::Save();
}

void TrainConfig::LoadAllMissions() {
    if (IsBlank(trainName)) return;
    const int count = MissionCount(trainDifficulty);
    if (count == 0) {
        engine::Log::Error("TrainConfig " + EntryName() + ": unknown difficulty " +
                           std::to_string(static_cast<int>(trainDifficulty)));
        return;
    }
    // One bad file refuses the whole set: the menu offers only entries with missions.
    missions.clear();
    std::vector<MissionConfig> loaded;
    loaded.reserve(count);
    for (int i = 0; i < count; ++i) {
        const std::string path = "Missions/" + EntryName() + "/" + std::to_string(i);
        const auto text = engine::Resources::LoadText(path);
        const std::string refused = "TrainConfig " + EntryName() + ": mission file " + path;
        if (!text) {
            engine::Log::Error(refused + " not found; the locomotive has no missions");
            return;
        }
        std::string error;
        auto mission = MissionFile::Read(*text, i + 1, error);
        if (!mission) {
            engine::Log::Error(refused + " refused (" + error + "); the locomotive has no missions");
            return;
        }
        loaded.push_back(std::move(*mission));
    }
    missions = std::move(loaded);
}

int TrainConfig::MissionCount(TrainDifficulty difficulty) {
    const int d = static_cast<int>(difficulty);
    return d >= 0 && d <= static_cast<int>(TrainDifficulty::hard) ? 10 * (d + 1) : 0;
}

std::string TrainConfig::MissionKey(std::string_view entry, int mission_number) {
    return "MISSION_" + std::string(entry) + "_" + std::to_string(mission_number);
}

std::string TrainConfig::ActualMissionKey(std::string_view entry) {
    return "MISSION_" + std::string(entry) + "_actual_mission_number";
}

void TrainConfig::SaveCompletedMission(std::string_view entry, int mission_number, int mission_count) {
    engine::Prefs::SetInt(MissionKey(entry, mission_number + 1), 1);
    engine::Prefs::SetInt(ActualMissionKey(entry),
                          std::max(0, std::min(mission_number + 1, mission_count - 1)));
    engine::Prefs::Save();
}

int TrainConfig::StoredIndex() const {
    const int stored = engine::Prefs::GetInt(ActualMissionKey(EntryName()));
    if (missions.empty()) return std::max(stored, 0);
    return std::clamp(stored, 0, LastIndex());
}

MissionConfig TrainConfig::MissionAt(int index) const {
    if (index < 0 || index > LastIndex()) {
        engine::Log::Error("TrainConfig " + EntryName() + ": no mission " + std::to_string(index) +
                           " loaded");
        return {};
    }
    return missions[index];
}

}  // namespace ringline
