#include "engine/animation/AnimationState.h"

namespace engine {

AnimationState::AnimationState(std::string n, std::shared_ptr<AnimationClip> c)
    : wrapMode(c ? c->wrapMode : WrapMode::Once), stateName(std::move(n)), stateClip(std::move(c)) {}

float AnimationState::normalizedTime() const {
    const float len = length();
    return len > 0.0f ? time / len : 0.0f;
}

}  // namespace engine
