#include "services/notifications/VaroLocalNotification.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/services/LocalNotifications.h"

namespace ringline {
namespace {

constexpr const char* TAG = "[VaroLocalNotification] ";

// The engine's 8-bit colour conversion: clamped to 0..1, scaled and rounded; NaN reads as 0.
std::int32_t ToByte(float channel) {
    if (!(channel > 0.0f)) return 0;
    return static_cast<std::int32_t>(std::min(channel, 1.0f) * 255.0f + 0.5f);
}

engine::LocalNotifications* Facility() {
    engine::World* world = engine::World::TryCurrent();
    if (!world) engine::Log::Error(std::string(TAG) + "no world is running; the request goes nowhere");
    return world ? &world->Get<engine::LocalNotifications>() : nullptr;
}

NotificationParams Request(std::int32_t id, std::chrono::milliseconds delay, const std::string& title,
                           const std::string& message, const std::string& ticker, engine::Vec4 color,
                           NotificationIcon icon, const std::string& largeIcon) {
    NotificationParams params;
    params.Id = id;
    params.Delay = delay;
    params.Title = title;
    params.Message = message;
    params.Ticker = ticker;
    params.Sound = params.Vibrate = params.Light = true;
    params.SmallIcon = icon;
    params.SmallIconColor = color;
    params.LargeIcon = largeIcon;
    return params;
}

}  // namespace

std::int32_t VaroLocalNotification::Send(std::chrono::milliseconds delay, const std::string& title,
                                         const std::string& message, engine::Vec4 smallIconColor,
                                         NotificationIcon smallIcon) {
    return SendCustom(Request(RandomId(), delay, title, message, message, smallIconColor, smallIcon, ""));
}

std::int32_t VaroLocalNotification::SendWithAppIcon(std::chrono::milliseconds delay, const std::string& title,
                                                    const std::string& message, engine::Vec4 smallIconColor,
                                                    NotificationIcon smallIcon) {
    return SendCustom(
        Request(RandomId(), delay, title, message, message, smallIconColor, smallIcon, APP_ICON));
}

std::int32_t VaroLocalNotification::SendCustom(const NotificationParams& params) {
    const auto delayMs = params.Delay.count();
    if (engine::LocalNotifications* facility = Facility()) {
        engine::LocalNotification request;
        request.id = params.Id;
        request.delaySeconds = static_cast<double>(delayMs) / 1000.0;
        request.title = params.Title;
        request.message = params.Message;
        request.ticker = params.Ticker;
        request.sound = params.Sound;
        request.vibrate = params.Vibrate;
        request.light = params.Light;
        request.smallIcon = GetSmallIconName(params.SmallIcon);
        request.smallIconColor = params.SmallIconColor;
        request.largeIcon = params.LargeIcon;
        facility->Schedule(std::move(request));
    }
    return params.Id;
}

void VaroLocalNotification::SendNotification(std::int32_t SentId, std::int64_t Seconds,
                                             const std::string& SentTitle, const std::string& SentText) {
    // Seconds past what milliseconds can count would wrap round to a past or negative delay.
    constexpr std::int64_t MAX_SECONDS = std::numeric_limits<std::chrono::milliseconds::rep>::max() / 1000;
    const std::int64_t seconds = std::clamp<std::int64_t>(Seconds, -MAX_SECONDS, MAX_SECONDS);
    const engine::Vec4 houseRed(1.0f, 68.0f / 255.0f, 68.0f / 255.0f, 1.0f);
    SendCustom(Request(SentId, std::chrono::seconds(seconds), SentTitle, SentText, "Ticker", houseRed,
                       NotificationIcon::Bell, APP_ICON));
}

void VaroLocalNotification::ScheduleSimple() {
    Send(std::chrono::seconds(5), "Simple notification", "Customize icon and color",
         engine::Vec4(1.0f, 0.3f, 0.15f, 1.0f), NotificationIcon::Bell);
}

void VaroLocalNotification::ScheduleNormal() {
    SendWithAppIcon(std::chrono::seconds(5), "Notification", "Notification with app icon",
                    engine::Vec4(0.0f, 0.6f, 1.0f, 1.0f), NotificationIcon::Message);
}

void VaroLocalNotification::Cancel(std::int32_t id) {
    if (engine::LocalNotifications* facility = Facility()) facility->Cancel(id);
}

void VaroLocalNotification::CancelAll() {
    if (engine::LocalNotifications* facility = Facility()) facility->CancelAll();
}

void VaroLocalNotification::CancelAllNonStatic() {
    CancelAll();
}

std::int32_t VaroLocalNotification::ColotToInt(engine::Vec4 color) {
    return (ToByte(color.x) << 16) | (ToByte(color.y) << 8) | ToByte(color.z);
}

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

std::int32_t VaroLocalNotification::RandomId() {
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::int32_t> ids(0, std::numeric_limits<std::int32_t>::max() - 1);
    return ids(generator);
}

}  // namespace ringline
