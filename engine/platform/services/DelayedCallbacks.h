// A queue of callbacks due at a real time, run on the main thread by the outside-service stand-ins
// from their BeginFrame. A callback posted while the queue runs waits for the next frame.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class DelayedCallbacks {
  public:
    using Id = std::uint64_t;

    // Due delaySeconds of real time from now (Time::realtimeSinceStartup).
    Id Post(double delaySeconds, std::function<void()> callback);
    void Cancel(Id id);
    // Runs every callback due by now, earliest first (posting order for equal times). A callback
    // that throws is logged as an exception and the others still run.
    void RunDue();
    void Clear() { pending.clear(); }
    std::size_t Count() const { return pending.size(); }

    static double Now();

  private:
    struct Entry {
        Id id;
        double due;
        std::function<void()> callback;
    };
    std::vector<Entry> pending;
    Id lastId = 0;
};

}  // namespace engine
