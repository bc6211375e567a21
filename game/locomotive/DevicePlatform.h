// Tells phones and tablets from desktop and web: the menu camera's draw distance, the back key and
// the main menu's quit and fuel buttons depend on it.
#pragma once

#include "engine/core/Behaviour.h"

namespace ringline {

class DevicePlatform : public engine::Behaviour {
    RINGLINE_COMPONENT(DevicePlatform)
  public:
    // Android, iOS, BlackBerry, Tizen and Windows Phone 8 count as mobile.
    static bool IsMobile();
};

}  // namespace ringline
