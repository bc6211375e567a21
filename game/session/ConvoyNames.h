// The consists by name: the value's text is part of the "Convoy/" and "SpawnPoints/" resource paths,
// and each value belongs to one locomotive entry of the menu strip.
#pragma once

#include <optional>
#include <string_view>

namespace ringline {

enum class ConvoyNames : int {
    CONVOY_181 = 0,
    CONVOY_4268 = 1,
    CONVOY_BULET_TRAIN = 2,
    CONVOY_LK06 = 3,
    CONVOY_LK14 = 4,
    CONVOY_LS08 = 5,
    CONVOY_LT50 = 6,
    CONVOY_TE10M = 7,
    CONVOY_VIS = 8,
    CONVOY_DELOREAN = 9,
};

struct Convoys {
    static constexpr int COUNT = 10;
    static std::string_view Name(ConvoyNames convoy);
    // Exact, case-sensitive: "CONVOY_LS08".
    static std::optional<ConvoyNames> Parse(std::string_view name);
    // The consist a locomotive entry drives: "CONVOY_" + entry, where "LK06A" reads as "LK06".
    static std::optional<ConvoyNames> ForEntry(std::string_view entry);
};

}  // namespace ringline
