// The ten locomotive entries of the selector in menu order, with the seed and difficulty of each
// mission set. The menu strip is built from it and the mission generator regenerates the shipped sets
// from it, so both always agree.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "game/session/TrainDifficulty.h"

namespace ringline {

class TrainConfig;

class TrainRoster {
  public:
    struct Entry {
        // The entry's object name; the mission folder and the preference keys use it.
        std::string_view name;
        std::int32_t seed;
        TrainDifficulty difficulty;
    };

    static constexpr std::string_view DEFAULT_ENTRY = "LS08";

    static std::span<const Entry> Entries();
    // nullptr when no entry has that name.
    static const Entry* Find(std::string_view name);
    // Gives an entry's component its scene values; the display name is the entry name, so the
    // generator's folders match the loader's resource paths.
    static void Configure(const Entry& entry, TrainConfig& train);
};

}  // namespace ringline
