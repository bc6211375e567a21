// Pending named operations of behaviours (Invoke / InvokeRepeating), due in game time.
// Owned by the World, which runs the due ones once per frame after Update.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Behaviour;

class InvokeScheduler {
public:
    // rate < 0: once. An operation the owner does not have is refused with an error.
    void Add(Behaviour* owner, std::string_view operation, double due, float rate);
    void Cancel(const Behaviour* owner);
    void Cancel(const Behaviour* owner, std::string_view operation);
    bool IsInvoking(const Behaviour* owner) const;
    bool IsInvoking(const Behaviour* owner, std::string_view operation) const;
    void RunDue(double now);
    std::size_t Count() const;
    void Clear() { entries.clear(); }

private:
    struct Entry {
        Behaviour* owner;
        std::string operation;
        double due;
        float rate;
        std::uint64_t order;
        bool cancelled = false;
    };
    void Compact();
    std::vector<Entry> entries;
    std::uint64_t nextOrder = 0;
    int running = 0;
};

}  // namespace engine
