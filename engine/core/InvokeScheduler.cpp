#include "engine/core/InvokeScheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
const OperationEntry* FindOrReport(const Behaviour& owner, std::string_view operation) {
    const OperationEntry* op = owner.Operations().Find(operation);
    if (!op)
        Log::Error(std::string("Trying to Invoke method: ") + owner.TypeName() + "." + std::string(operation) +
                   " couldn't be called.");
    return op;
}
}  // namespace

void InvokeScheduler::Add(Behaviour* owner, std::string_view operation, double due, float rate) {
    if (!FindOrReport(*owner, operation)) return;
    entries.push_back({owner, std::string(operation), due, rate, nextOrder++});
}

void InvokeScheduler::Cancel(const Behaviour* owner) {
    for (auto& e : entries)
        if (e.owner == owner) e.cancelled = true;
    if (running == 0) Compact();
}

void InvokeScheduler::Cancel(const Behaviour* owner, std::string_view operation) {
    for (auto& e : entries)
        if (e.owner == owner && e.operation == operation) e.cancelled = true;
    if (running == 0) Compact();
}

bool InvokeScheduler::IsInvoking(const Behaviour* owner) const {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const Entry& e) { return !e.cancelled && e.owner == owner; });
}

bool InvokeScheduler::IsInvoking(const Behaviour* owner, std::string_view operation) const {
    return std::any_of(entries.begin(), entries.end(), [&](const Entry& e) {
        return !e.cancelled && e.owner == owner && e.operation == operation;
    });
}

std::size_t InvokeScheduler::Count() const {
    return std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.cancelled; });
}

void InvokeScheduler::RunDue(double now) {
    // Due calls run in due-time order; a call may schedule or cancel others.
    constexpr int MAX_CATCH_UP = 1000;
    ++running;
    for (int pass = 0; pass < MAX_CATCH_UP; ++pass) {
        std::size_t best = entries.size();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            if (e.cancelled || e.due > now) continue;
            if (best == entries.size() || e.due < entries[best].due ||
                (e.due == entries[best].due && e.order < entries[best].order))
                best = i;
        }
        if (best == entries.size()) break;
        Entry& e = entries[best];
        Behaviour* owner = e.owner;
        std::string operation = e.operation;
        if (e.rate >= 0) {
            e.due += e.rate;
            e.order = nextOrder++;
        } else {
            e.cancelled = true;
        }
        const OperationEntry* op = FindOrReport(*owner, operation);
        if (!op) continue;
        try {
            op->call(*owner, MessageArg{});
        } catch (const std::exception& ex) {
            Log::Exception(ex);
        }
    }
    if (--running == 0) Compact();
}

void InvokeScheduler::Compact() {
    std::erase_if(entries, [](const Entry& e) { return e.cancelled; });
}

}  // namespace engine
