#include "engine/platform/services/LocalNotifications.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/services/DelayedCallbacks.h"

namespace engine {

LocalNotifications& LocalNotifications::Current() {
    return World::Current().Get<LocalNotifications>();
}

bool LocalNotifications::Schedule(LocalNotification notification) {
    if (!std::isfinite(notification.delaySeconds)) {
        Log::Error("Local notification " + std::to_string(notification.id) +
                   " refused: its delay is not a number");
        return false;
    }
    Cancel(notification.id);
    const double due = DelayedCallbacks::Now() + std::max(0.0, notification.delaySeconds);
    pending.push_back({std::move(notification), due});
    return true;
}

bool LocalNotifications::Cancel(int id) {
    return std::erase_if(pending, [id](const ScheduledNotification& s) { return s.notification.id == id; }) >
           0;
}

void LocalNotifications::CancelAll() {
    pending.clear();
}

double LocalNotifications::toastSecondsLeft() const {
    if (toasts.empty()) return 0;
    return std::max(0.0, TOAST_SECONDS - (DelayedCallbacks::Now() - toastShownAt));
}

void LocalNotifications::BeginFrame() {
    const double now = DelayedCallbacks::Now();
    if (!toasts.empty() && now - toastShownAt >= TOAST_SECONDS) {
        toasts.erase(toasts.begin());
        toastShownAt = now;
    }
    std::vector<ScheduledNotification> due;
    for (auto it = pending.begin(); it != pending.end();) {
        if (it->dueTime <= now) {
            due.push_back(std::move(*it));
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(due.begin(), due.end(),
                     [](const auto& a, const auto& b) { return a.dueTime < b.dueTime; });
    for (auto& d : due) {
        if (toasts.empty()) toastShownAt = now;
        toasts.push_back(d.notification);
        delivered.push_back(d.notification);
        deliveredEvent.Raise(delivered.back());
    }
}

}  // namespace engine
