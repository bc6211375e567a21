// One locomotive entry of the menu's selector: its missions, its current mission and the unlock flags,
// kept in the preference store under the entry's object name. The main menu and the end of a run use it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/session/MissionConfig.h"
#include "game/session/TrainDifficulty.h"

namespace ringline {

class TrainConfig : public engine::Behaviour {
    RINGLINE_COMPONENT(TrainConfig)

  public:
    std::int32_t trainSeed = 0;
    std::string trainName;
    TrainDifficulty trainDifficulty = TrainDifficulty::easy;
    // Empty for an entry with a blank name, or when a mission file is missing or refused.
    std::vector<MissionConfig> missions;
    // 0-based; kept within 0 .. missions count - 1.
    std::int32_t actual_mission_number = 0;

    TrainConfig() = default;
    TrainConfig(const TrainConfig& other)
        : Behaviour(other),
          trainSeed(other.trainSeed),
          trainName(other.trainName),
          trainDifficulty(other.trainDifficulty),
          missions(other.missions),
          actual_mission_number(other.actual_mission_number) {}

    void Start() override;

    void UpdateLabels();
    void UnlockMission(int mission_number);
    bool CheckIfActualMissionIsUnlocked() const;
    MissionConfig GetActualMission();
    MissionConfig GetNextMission();
    MissionConfig GetPreviousMission();
    void StartActualMission();
    void LoadAllMissions();
    // Whether the menu may offer this entry: only a fully loaded set can be driven.
    bool HasMissions() const { return !missions.empty(); }

    // 10, 20 or 30; 0 for a difficulty outside the enumeration.
    static int MissionCount(TrainDifficulty difficulty);
    // The preference keys of a locomotive entry.
    static std::string MissionKey(std::string_view entry, int mission_number);
    static std::string ActualMissionKey(std::string_view entry);
    // What a completed run saves: mission n + 1 unlocked and current (limited to the last mission).
    static void SaveCompletedMission(std::string_view entry, int mission_number, int mission_count);

    static constexpr std::string_view ACTUAL_TRAIN_NAME = "ACTUAL_TRAIN_NAME";
    static constexpr std::string_view ACTUAL_MISSION_NUMBER = "ACTUAL_MISSION_NUMBER";

  private:
    // The entry's name in keys and resource paths: its object's name.
    const std::string& EntryName() const { return name(); }
    int LastIndex() const { return static_cast<int>(missions.size()) - 1; }
    // The stored current index, limited to the loaded set.
    int StoredIndex() const;
    MissionConfig MissionAt(int index) const;
};

}  // namespace ringline
