// Key frames of one transform property of one object in a clip, sampled linearly or held until the next
// key (stepped). Rotation curves interpolate along the shortest arc; Euler-angle curves interpolate the
// angles themselves, so two keys 0 and 360 make a full turn (wheels).
#pragma once

#include <string>
#include <vector>

#include "engine/animation/Keyframe.h"

namespace engine {

enum class AnimatedProperty { LocalPosition, LocalRotation, LocalEulerAngles, LocalScale };
enum class Interpolation { Linear, Stepped };

class AnimationCurve {
  public:
    AnimationCurve() = default;
    // Keys are kept sorted by time; keys with the same time keep their given order.
    AnimationCurve(std::string path, AnimatedProperty property, std::vector<Keyframe> keys,
                   Interpolation interpolation = Interpolation::Linear);

    // Path of the animated object below the Animation's object ("" is the object itself, "Body/Wheel01").
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    Interpolation interpolation = Interpolation::Linear;

    const std::vector<Keyframe>& keys() const { return keyList; }
    void SetKeys(std::vector<Keyframe> keys);
    // Time of the last key (0 without keys).
    float endTime() const { return keyList.empty() ? 0.0f : keyList.back().time; }

    // Before the first key its value holds, after the last key the last value holds.
    Vec4 Evaluate(float time) const;

  private:
    std::vector<Keyframe> keyList;
};

}  // namespace engine
