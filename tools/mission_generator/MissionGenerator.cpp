#include "tools/mission_generator/MissionGenerator.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/prefs/DurableFile.h"
#include "game/session/MissionFile.h"
#include "game/session/Stations.h"

namespace ringline {

void MissionGenerator::GenerateAllMissionsForAllTrains() {
    for (const auto& train : trainList) {
        if (train) GenerateMissionForDifficulty(*train);
    }
}

void MissionGenerator::GenerateMissionForDifficulty(const TrainConfig& train) {
    const int count = TrainConfig::MissionCount(train.trainDifficulty);
    if (count == 0) {
        // More than 72 missions could never finish the duplicate loop.
        engine::Log::Error("MissionGenerator: unknown difficulty " +
                           std::to_string(static_cast<int>(train.trainDifficulty)) + " for " +
                           train.trainName);
        return;
    }
    random.Seed(train.trainSeed);
    missions.assign(count, MissionConfig{});
    engine::Log::Info("------------------------- TOTAL MISSIONS: " + std::to_string(count) +
                      " ---------------- " + train.trainName);
    for (int i = 0; i < count; ++i) {
        do {
            CreateMission(i, train);
        } while (CheckDuplicatedMission(i));
    }
    for (MissionConfig& mission : missions) {
        if (random.Range(0, 100) % 2 == 1) {
            mission.IsInverted = true;
            std::reverse(mission.StationList.begin(), mission.StationList.end());
            std::reverse(mission.StationEnabled.begin(), mission.StationEnabled.end());
        }
    }
    // CompareTo never answers "equal", which std::sort cannot take; equal missions keep their order.
    std::stable_sort(missions.begin(), missions.end(), MissionConfig::Precedes);
    for (int i = 0; i < count; ++i) {
        if (!SaveMission(i, train)) return;
    }
}

void MissionGenerator::CreateMission(int mission_number, const TrainConfig& train) {
    const int a = mission_number % 6;
    const int n = a + 2;
    const float d = static_cast<float>(static_cast<int>(train.trainDifficulty));
    const float threshold = (1.0f + static_cast<float>(a) * -0.14285715f) * (1.0f + d / 10.0f);

    MissionConfig mission;
    mission.StationList.assign(n, 0);
    mission.StationEnabled.assign(n, false);
    int s = random.Range(0, Stations::COUNT);
    mission.StationList[0] = s;
    mission.StationEnabled[0] = true;
    mission.TotalDistance += Stations::DistanceValue(s);
    for (int k = 1; k < n; ++k) {
        s = Stations::Next(s);
        mission.StationList[k] = s;
        mission.TotalDistance += Stations::DistanceValue(s);
        mission.StationEnabled[k] = true;
        if (k <= a && random.Value() > threshold) mission.StationEnabled[k] = false;
    }
    missions[mission_number] = std::move(mission);
}

bool MissionGenerator::CheckDuplicatedMission(int mission_number) const {
    const MissionConfig& mission = missions[mission_number];
    for (int i = 0; i < mission_number; ++i) {
        if (missions[i].StationList.size() == mission.StationList.size() &&
            missions[i].StationList[0] == mission.StationList[0]) {
            return true;
        }
    }
    return false;
}

bool MissionGenerator::SaveMission(int mission_number, const TrainConfig& train) {
    const std::filesystem::path folder = missionFolder / train.trainName;
    const std::filesystem::path file = folder / (std::to_string(mission_number) + ".txt");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::string error;
    if (ec) {
        error = ec.message();
    } else if (!engine::DurableFile::Replace(file, MissionFile::Compose(missions[mission_number]), false,
                                             error) &&
               error.empty()) {
        error = "write failed";
    }
    if (!error.empty()) {
        engine::Log::Error("MissionGenerator: cannot write " + file.string() + ": " + error);
        return false;
    }
    return true;
}

}  // namespace ringline
