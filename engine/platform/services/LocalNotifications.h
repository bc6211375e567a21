// Stand-in for the device's local-notification facility: requests are kept in a list with their
// due time; when due (real time) a notification is delivered and shown as a small toast that the
// UI draws. Scheduling an id again replaces the earlier request, as on a device.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"

namespace engine {

struct LocalNotification {
    int id = 0;
    double delaySeconds = 0;
    std::string title;
    std::string message;
    std::string ticker;
    bool sound = true;
    bool vibrate = true;
    bool light = true;
    std::string smallIcon;  // resource name
    Vec4 smallIconColor{0.0f};
    std::string largeIcon;  // resource name, "" for none
};

struct ScheduledNotification {
    LocalNotification notification;
    double dueTime;  // Time::realtimeSinceStartup
};

class LocalNotifications : public Subsystem {
  public:
    static constexpr double TOAST_SECONDS = 4.0;

    static LocalNotifications& Current();

    // Refuses a delay that is not a finite number (error logged, nothing scheduled).
    bool Schedule(LocalNotification notification);
    bool Cancel(int id);
    void CancelAll();

    const std::vector<ScheduledNotification>& Pending() const { return pending; }
    const std::vector<LocalNotification>& Delivered() const { return delivered; }
    Event<const LocalNotification&>& onDelivered() { return deliveredEvent; }

    // The toast on screen, if any; toasts of several due notifications follow one another.
    const LocalNotification* toast() const { return toasts.empty() ? nullptr : &toasts.front(); }
    double toastSecondsLeft() const;

    void BeginFrame() override;

  private:
    std::vector<ScheduledNotification> pending;
    std::vector<LocalNotification> delivered;
    std::vector<LocalNotification> toasts;
    double toastShownAt = 0;
    Event<const LocalNotification&> deliveredEvent;
};

}  // namespace engine
