// The local-notification service on the service root: builds notification requests and hands them
// to the device's local-notification facility. Hosts and the service test scene's buttons call it.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "services/notifications/NotificationIcon.h"
#include "services/notifications/NotificationParams.h"

namespace ringline {

class VaroLocalNotification : public engine::Behaviour {
    RINGLINE_COMPONENT(VaroLocalNotification)

  public:
    // Device-side class names the platform glue is built with.
    static constexpr const char* FULL_CLASS_NAME =
        "com.quillongames.notifications.LocalNotificationController";
    static constexpr const char* MAIN_ACTIVITY_CLASS_NAME = "com.quillongames.ringline.GameActivity";
    static constexpr const char* APP_ICON = "app_icon";

    VaroLocalNotification() = default;
    VaroLocalNotification(const VaroLocalNotification& other) : Behaviour(other) {}

    RINGLINE_OPERATIONS(VaroLocalNotification, RINGLINE_OP(VaroLocalNotification, ScheduleSimple),
                        RINGLINE_OP(VaroLocalNotification, ScheduleNormal),
                        RINGLINE_OP(VaroLocalNotification, CancelAll),
                        RINGLINE_OP(VaroLocalNotification, CancelAllNonStatic))

    // A request with a random id and no large icon; returns the id. Ids may repeat.
    std::int32_t Send(std::chrono::milliseconds delay, const std::string& title, const std::string& message,
                      engine::Vec4 smallIconColor, NotificationIcon smallIcon);
    // As Send, with the application icon as the large icon.
    std::int32_t SendWithAppIcon(std::chrono::milliseconds delay, const std::string& title,
                                 const std::string& message, engine::Vec4 smallIconColor,
                                 NotificationIcon smallIcon);
    // Hands the request to the device; returns its id.
    std::int32_t SendCustom(const NotificationParams& params);
    // A bell notification in the house colour with a caller-chosen id.
    void SendNotification(std::int32_t SentId, std::int64_t Seconds, const std::string& SentTitle,
                          const std::string& SentText);

    // Demonstration schedules, five seconds out.
    void ScheduleSimple();
    void ScheduleNormal();

    void Cancel(std::int32_t id);
    void CancelAll();
    // Every request this service sends is non-static, so this cancels them all.
    void CancelAllNonStatic();

    // 0xRRGGBB with the engine's 8-bit rounding; alpha is dropped.
    static std::int32_t ColotToInt(engine::Vec4 color);
    // "anp_" and the icon's name in lower case (anp_message); the number for a value outside the list.
    static std::string GetSmallIconName(NotificationIcon icon);
    // Uniform in 0 .. 2147483646.
    static std::int32_t RandomId();
};

}  // namespace ringline
