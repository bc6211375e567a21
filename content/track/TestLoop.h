// The test loop: two 700 m straights joined by two 250 m half circles, a 2 % climb on the first
// straight and a 2 % descent on the second, on flat ground. Tests and benchmarks run the rig on it.
#pragma once

#include <memory>

#include "content/track/TrackSpline.h"

namespace engine {
class GameObject;
}

namespace content {

struct TestLoop {
    static constexpr float STRAIGHT = 700.0f;
    static constexpr float RADIUS = 250.0f;
    static constexpr float GRADE = 0.02f;
    static constexpr float GRADE_FROM = 100.0f;  // into each straight
    static constexpr float GRADE_LENGTH = 400.0f;
    static constexpr float TRANSITION = 50.0f;
    static constexpr float RAIL_HEIGHT = 0.5f;  // above the ground on the flat

    static std::shared_ptr<TrackSpline> MakeSpline();
    // "TestLoop": the track and the ground; also sets the track's layer rules.
    static engine::GameObject* Build(const std::shared_ptr<TrackSpline>& spline);

    static float FirstCurve() { return STRAIGHT; }
    static float SecondStraight() { return STRAIGHT + engine::Math::PI * RADIUS; }
    static float SecondCurve() { return 2 * STRAIGHT + engine::Math::PI * RADIUS; }
    // Where the full 2 % climb begins and ends.
    static float ClimbFrom() { return GRADE_FROM + 0.5f * TRANSITION; }
    static float ClimbTo() { return GRADE_FROM + GRADE_LENGTH - 0.5f * TRANSITION; }
};

}  // namespace content
