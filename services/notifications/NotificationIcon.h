// The small-icon choices of a local notification; each names an icon resource of the package.
#pragma once

#include <cstdint>

namespace ringline {

enum class NotificationIcon : std::int32_t {
    Bell = 0,
    Clock = 1,
    Event = 2,
    Heart = 3,
    Message = 4,
    Star = 5
};

}  // namespace ringline
