// The twelve stations: platforms on both sides of the track, a station building, name boards with the
// station's real name and platform lamps (spot lights, switched on in the dark). Each station is one
// object named by its scene name, placed on the track centre at the platform's middle and facing the
// rising-index direction; all are the direct children of "Stations".
#pragma once

#include <vector>

#include "content/track/TrackSpline.h"

namespace engine {
class GameObject;
class Light;
}  // namespace engine

namespace content {

struct StationBuilder {
    // Platform geometry against the rail top and the track centre.
    static constexpr float PLATFORM_HEIGHT = 0.55f;  // below the vehicles' floors
    static constexpr float PLATFORM_EDGE = 1.80f;    // clear of body half-width plus coupling play
    static constexpr float PLATFORM_WIDTH = 4.5f;

    // "Stations" under `parent`; the platform lamps are added to `lamps`.
    static engine::GameObject* Build(engine::GameObject& parent, const TrackSpline& line,
                                     std::vector<engine::Light*>& lamps);
};

}  // namespace content
