// How well a stop was made: the locomotive's distance from the stop marker (the middle of the platform
// zone) along the track, graded A to E. Shown with the departure grant.
#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace ringline {

struct StopGrade {
    // Upper bounds in metres of grades A to D; anything further is E.
    static constexpr float LIMITS[4] = {2.0f, 5.0f, 10.0f, 15.0f};
    // Signed distance along the marker's forward axis (positive: past the marker).
    static float OffsetAlong(const engine::Transform& marker, engine::Vec3 position);
    static char Grade(float offset);
    // "Stop A: 1.4 m past the marker".
    static std::string Describe(float offset);
};

}  // namespace ringline
