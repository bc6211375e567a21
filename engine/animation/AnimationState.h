// The playback of one clip inside an Animation: time, speed, weight and wrap mode. Reached by name from the
// Animation ("AnimationWheels"); callers change its speed and time directly.
#pragma once

#include <memory>
#include <string>

#include "engine/animation/AnimationClip.h"

namespace engine {

class AnimationState {
  public:
    AnimationState(std::string name, std::shared_ptr<AnimationClip> clip);

    const std::string& name() const { return stateName; }
    const std::shared_ptr<AnimationClip>& clip() const { return stateClip; }

    // Seconds into the clip; grows past the length when looping (the wrap mode maps it back).
    float time = 0.0f;
    // Playback rate: 1 is normal, 0 holds the pose, negative plays backwards.
    float speed = 1.0f;
    // Share of this state in the blended pose (0..1); cross-fades move it.
    float weight = 0.0f;
    // Starts as the clip's own mode.
    WrapMode wrapMode;

    float length() const { return stateClip ? stateClip->length() : 0.0f; }
    // time / length (0 for an empty clip).
    float normalizedTime() const;
    void SetNormalizedTime(float t) { time = t * length(); }
    bool playing() const { return isPlaying; }
    // The time inside 0..length the pose is sampled at.
    float WrappedTime() const { return stateClip ? stateClip->WrapTime(time, wrapMode) : 0.0f; }

  private:
    friend class Animation;
    std::string stateName;
    std::shared_ptr<AnimationClip> stateClip;
    bool isPlaying = false;
    float fadeTarget = 0.0f;
    // Weight change per second of game time; 0 when no fade runs.
    float fadeRate = 0.0f;
};

}  // namespace engine
