// Running routines of all behaviours; owned by the World, which resumes them in the routine phase
// and at the end of the frame.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Behaviour;

class RoutineRunner {
public:
    ~RoutineRunner();
    RoutineHandle Start(Behaviour* owner, Routine::Handle handle);
    void Stop(RoutineHandle handle);
    void StopOwner(const Behaviour* owner);
    bool IsRunning(RoutineHandle handle) const;
    void ResumeFrame();
    void ResumeEndOfFrame();
    std::size_t Count() const;
    void Clear();

private:
    struct Entry {
        std::uint64_t id;
        Behaviour* owner;
        Routine::Handle handle;
        bool running = false;
        bool stopped = false;
        std::uint64_t child = 0;
    };
    void Step(Entry& e);
    void Finish(Entry& e);
    bool Ready(const Entry& e, bool endOfFrame) const;
    void Resume(bool endOfFrame);
    void Compact();
    std::vector<std::unique_ptr<Entry>> entries;
    std::uint64_t lastId = 0;
    int depth = 0;
};

}  // namespace engine
