#include "game/session/ConvoyNames.h"

#include <string>

namespace ringline {

namespace {
constexpr std::string_view NAMES[Convoys::COUNT] = {
    "CONVOY_181",  "CONVOY_4268", "CONVOY_BULET_TRAIN", "CONVOY_LK06", "CONVOY_LK14",
    "CONVOY_LS08", "CONVOY_LT50", "CONVOY_TE10M",       "CONVOY_VIS",  "CONVOY_DELOREAN",
};
}  // namespace

std::string_view Convoys::Name(ConvoyNames convoy) {
    const int i = static_cast<int>(convoy);
    return i >= 0 && i < COUNT ? NAMES[i] : std::string_view{};
}

std::optional<ConvoyNames> Convoys::Parse(std::string_view name) {
    for (int i = 0; i < COUNT; ++i)
        if (NAMES[i] == name) return static_cast<ConvoyNames>(i);
    return std::nullopt;
}

std::optional<ConvoyNames> Convoys::ForEntry(std::string_view entry) {
    if (entry == "LK06A") return ConvoyNames::CONVOY_LK06;
    return Parse("CONVOY_" + std::string(entry));
}

}  // namespace ringline
