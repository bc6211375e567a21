// Multicast notification. Handlers may be added or removed at any time, also from inside a handler
// while the event is being raised: a handler removed during a raise is not called afterwards, one
// added during a raise is first called by the next raise. Handlers run in subscription order.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

struct EventHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const EventHandle&) const = default;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventHandle Add(Handler handler) {
        EventHandle h{++lastId};
        slots.push_back({h.id, std::move(handler)});
        return h;
    }
    // Removing an unknown or already removed handle does nothing.
    void Remove(EventHandle handle) {
        for (auto& s : slots)
            if (s.id == handle.id && s.id != 0) {
                s.id = 0;
                s.handler = nullptr;
                if (raising == 0) Compact();
                return;
            }
    }
    void Clear() {
        if (raising == 0) return slots.clear();
        for (auto& s : slots) {
            s.id = 0;
            s.handler = nullptr;
        }
    }
    bool Empty() const {
        for (const auto& s : slots)
            if (s.id != 0) return false;
        return true;
    }
    std::size_t Count() const {
        std::size_t n = 0;
        for (const auto& s : slots) n += s.id != 0;
        return n;
    }

    // A handler that throws ends the raise; the event stays usable.
    void Raise(Args... args) {
        struct Depth {
            Event& e;
            explicit Depth(Event& ev) : e(ev) { ++e.raising; }
            ~Depth() {
                if (--e.raising == 0) e.Compact();
            }
        } depth(*this);
        const std::size_t n = slots.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (slots[i].id == 0) continue;
            // Copy: the handler may remove itself, which clears the stored one.
            Handler h = slots[i].handler;
            h(args...);
        }
    }

private:
    struct Slot {
        std::uint64_t id;
        Handler handler;
    };
    void Compact() {
        std::erase_if(slots, [](const Slot& s) { return s.id == 0; });
    }
    std::vector<Slot> slots;
    std::uint64_t lastId = 0;
    int raising = 0;
};

}  // namespace engine
