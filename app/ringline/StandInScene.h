// A small scene that runs until the game's own scenes are registered: a few objects and a
// behaviour that reports the frame loop, so a headless run shows the engine working.
#pragma once

namespace ringline {

struct StandInScene {
    static constexpr const char* NAME = "DemoScene";
    static void Register();
};

}  // namespace ringline
