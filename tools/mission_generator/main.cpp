// Regenerates the shipped mission files of every locomotive entry:
//   ringline_mission_generator [--out FOLDER]   (default: the resources' Missions folder)
#include <cstdio>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/session/TrainRoster.h"
#include "tools/mission_generator/MissionGenerator.h"

int main(int argc, char** argv) {
    std::filesystem::path out =
        (std::filesystem::path(RINGLINE_RESOURCES_DIR) / "Missions").lexically_normal();
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--out FOLDER]\n", argv[0]);
            return 2;
        }
    }

    engine::World world;
    int errors = 0;
    engine::Log::AddSink([&](const engine::LogEntry& e) { errors += e.level == engine::LogLevel::Error; });

    auto* generator =
        engine::GameObject::Create("MissionGenerator")->AddComponent<ringline::MissionGenerator>();
    generator->missionFolder = out;
    for (const auto& entry : ringline::TrainRoster::Entries()) {
        auto* train =
            engine::GameObject::Create(std::string(entry.name))->AddComponent<ringline::TrainConfig>();
        ringline::TrainRoster::Configure(entry, *train);
        generator->trainList.emplace_back(train);
    }
    generator->GenerateAllMissionsForAllTrains();
    return errors == 0 ? 0 : 1;
}
