#include "services/notifications/VaroLocalNotification.h"

namespace ringline {

std::string VaroLocalNotification::GetSmallIconName(NotificationIcon icon) {
    switch (icon) {
        case NotificationIcon::Bell:
            return "anp_bell";
        case NotificationIcon::Clock:
            return "anp_clock";
        case NotificationIcon::Event:
            return "anp_event";
        case NotificationIcon::Heart:
            return "anp_heart";
        case NotificationIcon::Message:
            return "anp_message";
        case NotificationIcon::Star:
            return "anp_star";
    }
    return "anp_" + std::to_string(static_cast<std::int32_t>(icon));
}

}  // namespace ringline
