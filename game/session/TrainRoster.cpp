#include "game/session/TrainRoster.h"

#include <array>
#include <string>

#include "game/session/TrainConfig.h"

namespace ringline {
namespace {

using enum TrainDifficulty;

constexpr std::array<TrainRoster::Entry, 10> ENTRIES = {{
    {"181", 181, medium},
    {"4268", 4268, hard},
    {"BULET_TRAIN", 300, hard},
    {"LK06A", 1906, easy},
    {"LK14", 1914, medium},
    {"LS08", 808, easy},
    {"LT50", 5050, medium},
    {"TE10M", 1010, hard},
    {"VIS", 1977, easy},
    {"DELOREAN", 1985, medium},
}};

}  // namespace

std::span<const TrainRoster::Entry> TrainRoster::Entries() {
    return ENTRIES;
}

const TrainRoster::Entry* TrainRoster::Find(std::string_view name) {
    for (const Entry& entry : ENTRIES)
        if (entry.name == name) return &entry;
    return nullptr;
}

void TrainRoster::Configure(const Entry& entry, TrainConfig& train) {
    train.trainSeed = entry.seed;
    train.trainName = std::string(entry.name);
    train.trainDifficulty = entry.difficulty;
}

}  // namespace ringline
