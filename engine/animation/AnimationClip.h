// Transform key-frame animation built in code (or loaded): named curves for child objects, a length and how
// play continues past the end. Shared between Animation components through shared_ptr.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationCurve.h"

namespace engine {

enum class WrapMode {
    // Plays once, holds the last pose and stops.
    Once,
    // Starts again from the beginning.
    Loop,
    // Runs forward, then backward, then forward again.
    PingPong,
    // Holds the last pose and keeps playing (useful to blend out of it later).
    ClampForever,
};

class AnimationClip {
  public:
    explicit AnimationClip(std::string name = {}, WrapMode wrapMode = WrapMode::Once);

    static std::shared_ptr<AnimationClip> Create(std::string name, WrapMode wrapMode = WrapMode::Once) {
        return std::make_shared<AnimationClip>(std::move(name), wrapMode);
    }

    std::string name;
    WrapMode wrapMode;

    // Replaces the curve of the same path and property, if any.
    void SetCurve(AnimationCurve curve);
    void SetCurve(std::string path, AnimatedProperty property, std::vector<Keyframe> keys,
                  Interpolation interpolation = Interpolation::Linear) {
        SetCurve(AnimationCurve(std::move(path), property, std::move(keys), interpolation));
    }
    const std::vector<AnimationCurve>& curves() const { return curveList; }

    // The last key time of all curves unless set explicitly (a negative value goes back to that).
    float length() const;
    void SetLength(float seconds) { explicitLength = seconds; }

    // Maps a playing time (any sign, any size) into 0..length by the wrap mode.
    float WrapTime(float time) const { return WrapTime(time, wrapMode); }
    float WrapTime(float time, WrapMode mode) const;

  private:
    std::vector<AnimationCurve> curveList;
    float explicitLength = -1.0f;
};

}  // namespace engine
