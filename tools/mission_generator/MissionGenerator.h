// Authoring component that draws each locomotive's mission set from its seed and writes the mission
// files. Run by the mission generator tool; nothing in the game's own flow calls it.
#pragma once

#include <filesystem>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/session/MissionConfig.h"
#include "game/session/TrainConfig.h"
#include "tools/mission_generator/SeededRandom.h"

namespace ringline {

class MissionGenerator : public engine::Behaviour {
    RINGLINE_COMPONENT(MissionGenerator)

  public:
    // Working set of the locomotive being generated.
    std::vector<MissionConfig> missions;
    std::vector<engine::Ref<TrainConfig>> trainList;
    // Where the files go: the folder behind the resource path "Missions/".
    std::filesystem::path missionFolder;

    MissionGenerator() = default;
    MissionGenerator(const MissionGenerator& other)
        : Behaviour(other), trainList(other.trainList), missionFolder(other.missionFolder) {}

    void GenerateAllMissionsForAllTrains();
    void GenerateMissionForDifficulty(const TrainConfig& train);
    void CreateMission(int mission_number, const TrainConfig& train);
    bool CheckDuplicatedMission(int mission_number) const;
    // False, with an error logged, when the file cannot be written.
    bool SaveMission(int mission_number, const TrainConfig& train);

  private:
    SeededRandom random;
};

}  // namespace ringline
