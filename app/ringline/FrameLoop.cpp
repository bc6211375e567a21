#include "app/ringline/FrameLoop.h"

#include <thread>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"

namespace ringline {

FrameLoop::FrameLoop(engine::World& world, const AppOptions& options, bool paced)
    : stepped(world), options(options), paced(paced), last(Clock::now()) {}

bool FrameLoop::Finished() const {
    if (stepped.quitRequested() || engine::Application::quitRequested()) return true;
    if (options.frames && frameCount >= *options.frames) return true;
    return options.seconds && engine::Time::realtimeSinceStartup >= *options.seconds - 1e-6;
}

bool FrameLoop::Step() {
    if (Finished()) return false;
    // The game sets the target (30 on mobile, 60 otherwise); -1 leaves it at 60.
    const int fps = engine::Application::targetFrameRate > 0 ? engine::Application::targetFrameRate : 60;
    const double frameTime = 1.0 / fps;
    double dt = options.fixedFrameTime.value_or(frameTime);
    if (!options.fixedFrameTime) {
        if (paced)
            std::this_thread::sleep_until(last +
                                          std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frameTime)));
        const auto now = Clock::now();
        dt = std::chrono::duration<double>(now - last).count();
        last = now;
    }
    stepped.Step(static_cast<float>(dt));
    ++frameCount;
    return true;
}

}  // namespace ringline
