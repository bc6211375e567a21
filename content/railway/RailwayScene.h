// The game scene "Railway" (build index 2): the world of the line, the main camera with its follow
// components, cab models and menu tour, the spawner with its panels, the stop controllers and tunnel
// triggers, the main menu over it all, the pause panel of each run and the advert hooks.
#pragma once

namespace content {

struct RailwayScene {
    static constexpr const char* NAME = "Railway";
    static constexpr int BUILD_INDEX = 2;
    static void Register();
};

}  // namespace content
