#include "engine/platform/services/DelayedCallbacks.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

double DelayedCallbacks::Now() {
    return Time::realtimeSinceStartup;
}

DelayedCallbacks::Id DelayedCallbacks::Post(double delaySeconds, std::function<void()> callback) {
    if (!std::isfinite(delaySeconds) || delaySeconds < 0) delaySeconds = 0;
    pending.push_back({++lastId, Now() + delaySeconds, std::move(callback)});
    return lastId;
}

void DelayedCallbacks::Cancel(Id id) {
    std::erase_if(pending, [id](const Entry& e) { return e.id == id; });
}

void DelayedCallbacks::RunDue() {
    const double now = Now();
    // Only what was queued before this run: a zero-delay post from a callback waits a frame.
    const Id newest = lastId;
    for (;;) {
        auto due = pending.end();
        for (auto it = pending.begin(); it != pending.end(); ++it)
            if (it->id <= newest && it->due <= now && (due == pending.end() || it->due < due->due)) due = it;
        if (due == pending.end()) return;
        auto callback = std::move(due->callback);
        pending.erase(due);
        try {
            callback();
        } catch (const std::exception& e) {
            Log::Exception(e);
        } catch (...) {
            Log::Exception("Unknown exception in a service callback");
        }
    }
}

}  // namespace engine
