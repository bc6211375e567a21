// What a record button does when the device cannot record: hide itself or stay visible but greyed out.
#pragma once

#include <cstdint>

namespace ringline {

enum class ButtonStyle : std::int32_t { HIDE_BUTTON = 0, DISABLE_BUTTON = 1 };

}  // namespace ringline
