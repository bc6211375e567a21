// Stands in for the game scene (build index 2) until the game world exists: the renderer's demo
// scene, a spinner that reports the frame loop, and a cab that sounds the horn on its key.
#pragma once

namespace ringline {

struct StandInScene {
    static constexpr const char* NAME = "Railway";
    static constexpr int BUILD_INDEX = 2;
    static void Register();
};

}  // namespace ringline
