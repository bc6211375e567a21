// One frame of the ringline program, shared by the desktop loop and the browser's frame callback:
// works out the frame time (fixed, or measured, pacing to the target frame rate where asked) and
// steps the world, until the frame or time limit or a quit request ends the run.
#pragma once

#include <chrono>

#include "app/ringline/AppOptions.h"

namespace engine {
class World;
}

namespace ringline {

class FrameLoop {
public:
    // paced: Step sleeps to keep the target frame rate (the desktop); the browser paces frames itself.
    FrameLoop(engine::World& world, const AppOptions& options, bool paced);
    // Runs one frame; false (and nothing run) once the run is over.
    bool Step();
    long frames() const { return frameCount; }
    engine::World& world() { return stepped; }

private:
    using Clock = std::chrono::steady_clock;
    bool Finished() const;

    engine::World& stepped;
    AppOptions options;
    bool paced;
    Clock::time_point last;
    long frameCount = 0;
};

}  // namespace ringline
