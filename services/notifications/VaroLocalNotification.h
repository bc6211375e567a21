// The local-notification service on the service root; it has no start hook. So far it names the
// small-icon resources; the send operations come with the notification requests.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"

namespace ringline {

enum class NotificationIcon : std::int32_t {
    Bell = 0,
    Clock = 1,
    Event = 2,
    Heart = 3,
    Message = 4,
    Star = 5
};

class VaroLocalNotification : public engine::Behaviour {
    RINGLINE_COMPONENT(VaroLocalNotification)

  public:
    VaroLocalNotification() = default;
    VaroLocalNotification(const VaroLocalNotification& other) : Behaviour(other) {}

    // "anp_" and the icon's name in lower case (anp_message); the number for a value outside the list.
    static std::string GetSmallIconName(NotificationIcon icon);
};

}  // namespace ringline
