// Puts a consist's vehicles on a track, the locomotive's centre at a distance along it and the
// others behind, each facing up the track: what the spawn markers do on the line, for the preview
// scene and the driving tests on the test loop.
#pragma once

#include "content/track/TrackSpline.h"

namespace engine {
class GameObject;
}

namespace content {

class ConsistPlacement {
  public:
    static void PlaceOnTrack(engine::GameObject& convoy, const TrackSpline& track, float distance);
};

}  // namespace content
