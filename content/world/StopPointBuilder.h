// The 24 stop points, "STOP_POINT_" + station scene name + "_" + direction, all children of
// "StopPoints". Each stands at the front end of its platform for its direction: its own renderer is
// the marker strip on the track, its first child the marker gate (both with the shared pulsing marker
// material), and its trigger volume holds a stopped locomotive. The stop controller of the game loop
// goes on the stop point object itself. They start inactive: the mission setup activates its own.
#pragma once

#include <string>
#include <vector>

#include "content/track/TrackSpline.h"

namespace engine {
class GameObject;
}

namespace content {

struct StopPointBuilder {
    static constexpr const char* DIRECTION_GOING = "GOING";  // falling station index
    static constexpr const char* DIRECTION_BACK = "BACK";    // rising station index
    static constexpr float ZONE_LENGTH = 40.0f;
    // The zone's front end this far inside the platform's end.
    static constexpr float ZONE_SETBACK = 6.0f;

    static std::string Name(int station, bool going);
    // Distance along the line of the zone's middle.
    static float ZoneCentre(int station, bool going);
    // "StopPoints" under `parent`, its children in station order, BACK before GOING.
    static engine::GameObject* Build(engine::GameObject& parent, const TrackSpline& line,
                                     std::vector<engine::GameObject*>& stopPoints);
};

}  // namespace content
