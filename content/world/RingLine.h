// The ring line of twelve stations: its spline, where each station stands along it, and the stretches
// that carry structures (tunnels, the bridge). Every builder of the world places its objects from here.
#pragma once

#include <memory>

#include "content/track/Track.h"
#include "content/track/TrackSpline.h"

namespace content {

struct RingLine {
    // Track between station k and k + 1 is this many metres per unit of station k's distance value.
    static constexpr float METRES_PER_UNIT = 25.0f;
    static constexpr float LINE_SPEED_KMH = 120.0f;
    // Straight, level track around each station centre.
    static constexpr float PLATFORM_LENGTH = 180.0f;
    static constexpr float RAIL_HEIGHT = 20.0f;  // at Station01

    static constexpr SplineRange LONG_TUNNEL{1420.0f, 1960.0f};
    static constexpr SplineRange SHORT_TUNNEL{3230.0f, 3400.0f};
    static constexpr SplineRange BRIDGE{4285.0f, 4415.0f};

    // Width and height of the scrolling map's texture window: with it that map's picture shows the same
    // square as the pause map's.
    static constexpr float SCROLLING_MAP_WINDOW = 0.26f;

    // The closed spline; the same every time (built afresh, so callers may keep their own).
    static std::shared_ptr<TrackSpline> MakeSpline();
    // Distance along the line of the station's centre (index 0..11, ring order).
    static float StationDistance(int station);
    // The line length the distance values add up to.
    static float NominalLength();
};

}  // namespace content
