// Routines: C++20 coroutines started by a Behaviour and resumed by the World's frame loop.
//   Routine Blink() { while (true) { Toggle(); co_await WaitForSeconds{0.5f}; } }
//   StartCoroutine(Blink());
// Rule: a routine runs at once up to its first wait; it stops (its frame is destroyed without being
// resumed) when its behaviour is destroyed, when its object is deactivated, or by StopCoroutine.
// Disabling the behaviour does not stop it. A wait never resumes in the frame it started.
#pragma once

#include "engine/core/Coroutine.h"
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

class AsyncOperation;

struct NextFrame {};
struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitForEndOfFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};

struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

enum class RoutineWait { None, Frame, GameTime, RealTime, EndOfFrame, Async, Child, Until };

class Routine {
public:
    struct promise_type {
        RoutineWait wait = RoutineWait::None;
        double until = 0.0;
        std::int64_t suspendedFrame = 0;
        std::shared_ptr<AsyncOperation> operation;
        std::function<bool()> condition;
        coro::coroutine_handle<promise_type> child;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        coro::suspend_always await_transform(NextFrame);
        coro::suspend_always await_transform(WaitForSeconds w);
        coro::suspend_always await_transform(WaitForSecondsRealtime w);
        coro::suspend_always await_transform(WaitForEndOfFrame);
        coro::suspend_always await_transform(WaitUntil w);
        coro::suspend_always await_transform(std::shared_ptr<AsyncOperation> op);
        // co_await Other(): runs the other routine to its end first.
        coro::suspend_always await_transform(Routine&& nested);

    private:
        void Mark(RoutineWait kind);
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(o.handle) { o.handle = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle) handle.destroy();
            handle = o.handle;
            o.handle = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle) handle.destroy();
    }

    Handle Release() {
        Handle h = handle;
        handle = nullptr;
        return h;
    }

private:
    Handle handle;
};

}  // namespace engine
