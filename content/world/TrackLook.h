// What the track looks like: ballast shoulders, a sleeper bed drawn as a tiling texture, and the two
// rails, in pieces along the line so the renderer can cull them. Drawn from the spline the wheels
// run on, banked with its cant.
#pragma once

#include "content/track/TrackSpline.h"

namespace engine {
class GameObject;
}

namespace content {

struct TrackLook {
    static constexpr float PIECE_LENGTH = 150.0f;
    static constexpr float STEP = 4.0f;

    // "TrackLook" under `parent`.
    static engine::GameObject* Build(engine::GameObject& parent, const TrackSpline& line);
};

}  // namespace content
