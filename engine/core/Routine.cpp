#include "engine/core/Routine.h"

#include "engine/core/AsyncOperation.h"
#include "engine/core/Time.h"

namespace engine {

void Routine::promise_type::Mark(RoutineWait kind) {
    wait = kind;
    suspendedFrame = Time::frameCount;
}

coro::suspend_always Routine::promise_type::await_transform(NextFrame) {
    Mark(RoutineWait::Frame);
    return {};
}

coro::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    Mark(RoutineWait::GameTime);
    until = Time::time + w.seconds;
    return {};
}

coro::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    Mark(RoutineWait::RealTime);
    until = Time::realtimeSinceStartup + w.seconds;
    return {};
}

coro::suspend_always Routine::promise_type::await_transform(WaitForEndOfFrame) {
    Mark(RoutineWait::EndOfFrame);
    return {};
}

coro::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    Mark(RoutineWait::Until);
    condition = std::move(w.condition);
    return {};
}

coro::suspend_always Routine::promise_type::await_transform(std::shared_ptr<AsyncOperation> op) {
    Mark(RoutineWait::Async);
    operation = std::move(op);
    return {};
}

coro::suspend_always Routine::promise_type::await_transform(Routine&& nested) {
    Mark(RoutineWait::Child);
    child = nested.Release();
    return {};
}

}  // namespace engine
