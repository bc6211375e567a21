// The wheel animation of a steam locomotive, built in code: the coupled wheel sets turning, the coupling
// rods riding on their crank pins and the connecting rods between crank pin and crosshead, both sides a
// quarter turn apart. One clip second is one wheel revolution; the rods are children of the bogie frames.
#pragma once

#include <memory>
#include <string>

#include "content/consists/ConsistDesign.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/Math.h"

namespace engine {
class Animation;
class GameObject;
}  // namespace engine

namespace content {

class RunningGearAnimation {
  public:
    // Key poses per revolution: the rods' circles are drawn as chords of this many segments.
    static constexpr int KEYS_PER_TURN = 24;
    // The crank pin's distance from the axle, as a share of the wheel radius.
    static constexpr float CRANK_SHARE = 0.38f;
    // Across the wheel's centre line, in the wheel set's frame.
    static constexpr float ROD_SIDE = 0.95f;
    static constexpr float MAIN_ROD_SIDE = 1.07f;
    // The right-hand crank leads the left by this much.
    static constexpr float SIDE_PHASE = 90.0f;

    // Adds the rods to the locomotive (whose bogie frames and wheel sets the consist builder made) and
    // an Animation holding the looping clip as its default state `stateName`. Returns the component.
    static engine::Animation* Build(engine::GameObject& locomotive, const VehicleSpec& v,
                                    engine::Vec4 rodColor, const std::string& stateName);
    // Revolutions a second at the locomotive's top speed: the clip's playback speed there.
    static float TurnsPerSecondAtTopSpeed(const VehicleSpec& v, float maxSpeedKmh);
    // Where a crank pin is, in its bogie frame, when its wheel set stands at wheelAngle degrees.
    static engine::Vec3 CrankPin(engine::Vec3 wheelSetPosition, float wheelAngle, float side, float phase,
                                 float crank);
};

}  // namespace content
