// The two map pictures drawn from the line: the pause map (a square of 2500 m around its calibration
// point) and the scrolling map's texture, each laid out so the minimaps' fixed calibrations put the
// pin and the window on the drawn track.
#pragma once

#include <memory>

#include "content/track/TrackSpline.h"

namespace engine {
class Texture;
}

namespace content {

struct MapPictures {
    static constexpr int SIZE = 512;
    static std::shared_ptr<engine::Texture> PauseMap(const TrackSpline& line);
    static std::shared_ptr<engine::Texture> ScrollingMap(const TrackSpline& line);
};

}  // namespace content
