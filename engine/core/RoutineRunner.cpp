#include "engine/core/RoutineRunner.h"

#include <algorithm>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

RoutineRunner::~RoutineRunner() { Clear(); }

RoutineHandle RoutineRunner::Start(Behaviour* owner, Routine::Handle handle) {
    if (!handle) return {};
    entries.push_back(std::make_unique<Entry>(Entry{++lastId, owner, handle}));
    Entry& e = *entries.back();
    RoutineHandle result{e.id};
    ++depth;
    Step(e);
    if (--depth == 0) Compact();
    return result;
}

void RoutineRunner::Step(Entry& e) {
    // A finished child lets its parent go on at once, so loop until the routine really waits.
    for (;;) {
        e.running = true;
        e.handle.resume();
        e.running = false;
        auto& p = e.handle.promise();
        if (e.stopped) {
            Finish(e);
            return;
        }
        if (p.error) {
            try {
                std::rethrow_exception(p.error);
            } catch (const std::exception& ex) {
                Log::Exception(ex);
            } catch (...) {
                Log::Exception("Unknown exception in a routine");
            }
            Finish(e);
            return;
        }
        if (e.handle.done()) {
            Finish(e);
            return;
        }
        if (p.wait != RoutineWait::Child) return;
        Routine::Handle child = p.child;
        p.child = nullptr;
        RoutineHandle ch = Start(e.owner, child);
        if (e.stopped) {
            Finish(e);
            return;
        }
        if (IsRunning(ch)) {
            e.child = ch.id;
            return;
        }
    }
}

void RoutineRunner::Finish(Entry& e) {
    if (e.handle) {
        Routine::Handle h = e.handle;
        e.handle = nullptr;
        if (h.promise().child) h.promise().child.destroy();
        h.destroy();
    }
    e.stopped = true;
}

void RoutineRunner::Stop(RoutineHandle handle) {
    for (auto& e : entries)
        if (e->id == handle.id && e->handle) {
            std::uint64_t child = e->child;
            e->stopped = true;
            if (!e->running) Finish(*e);
            if (child) Stop({child});
            return;
        }
}

void RoutineRunner::StopOwner(const Behaviour* owner) {
    for (auto& e : entries)
        if (e->owner == owner && e->handle) {
            e->stopped = true;
            if (!e->running) Finish(*e);
        }
    if (depth == 0) Compact();
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
    for (const auto& e : entries)
        if (e->id == handle.id) return e->handle && !e->stopped;
    return false;
}

bool RoutineRunner::Ready(const Entry& e, bool endOfFrame) const {
    if (!e.handle || e.stopped || e.running) return false;
    const auto& p = e.handle.promise();
    if (endOfFrame) return p.wait == RoutineWait::EndOfFrame;
    if (p.suspendedFrame == Time::frameCount) return false;
    switch (p.wait) {
        case RoutineWait::Frame:
            return true;
        case RoutineWait::GameTime:
            return Time::time >= p.until;
        case RoutineWait::RealTime:
            return Time::realtimeSinceStartup >= p.until;
        case RoutineWait::Async:
            return !p.operation || p.operation->isDone();
        case RoutineWait::Child:
            return !IsRunning({e.child});
        case RoutineWait::Until:
            return !p.condition || p.condition();
        default:
            return false;
    }
}

void RoutineRunner::Resume(bool endOfFrame) {
    ++depth;
    const std::size_t n = entries.size();
    for (std::size_t i = 0; i < n && i < entries.size(); ++i) {
        Entry& e = *entries[i];
        if (!Ready(e, endOfFrame)) continue;
        e.child = 0;
        Step(e);
    }
    if (--depth == 0) Compact();
}

void RoutineRunner::ResumeFrame() { Resume(false); }
void RoutineRunner::ResumeEndOfFrame() { Resume(true); }

std::size_t RoutineRunner::Count() const {
    return std::count_if(entries.begin(), entries.end(), [](const auto& e) { return e->handle && !e->stopped; });
}

void RoutineRunner::Clear() {
    for (auto& e : entries) Finish(*e);
    entries.clear();
}

void RoutineRunner::Compact() {
    std::erase_if(entries, [](const auto& e) { return !e->handle; });
}

}  // namespace engine
