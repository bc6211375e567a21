// Where the recording overlay sits on screen. Record buttons carry one; the recording service takes it.
#pragma once

#include <cstdint>

namespace ringline {

enum class VaroRecGamePlayPosition : std::int32_t {
    TOP_LEFT = 0,
    MIDDLE_LEFT = 1,
    BOTTOM_LEFT = 2,
    BOTTOM_CENTER = 3,
    BOTTOM_RIGHT = 4,
    MIDDLE_RIGHT = 5,
    TOP_RIGHT = 6,
    TOP_CENTER = 7,
};

}  // namespace ringline
