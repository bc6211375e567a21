// One local-notification request: id, delay, texts, icons, colour, sound, vibration and light.
// The notification service builds them and hands them to the device's facility.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "services/notifications/NotificationIcon.h"

namespace ringline {

class NotificationParams {
  public:
    std::int32_t Id = 0;
    std::chrono::milliseconds Delay{0};
    std::string Title;
    std::string Message;
    std::string Ticker;
    bool Sound = true;
    bool Vibrate = true;
    bool Light = true;
    NotificationIcon SmallIcon = NotificationIcon::Bell;
    // r, g, b, a in 0..1.
    engine::Vec4 SmallIconColor{0.0f};
    // Resource name; "" for none.
    std::string LargeIcon;
};

}  // namespace ringline
