#include "engine/animation/AnimationCurve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::string p, AnimatedProperty prop, std::vector<Keyframe> keys,
                               Interpolation interp)
    : path(std::move(p)), property(prop), interpolation(interp) {
    SetKeys(std::move(keys));
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    keyList = std::move(keys);
}

Vec4 AnimationCurve::Evaluate(float time) const {
    if (keyList.empty()) return Vec4(0.0f);
    if (time <= keyList.front().time) return keyList.front().value;
    if (time >= keyList.back().time) return keyList.back().value;
    // First key strictly after time: a time exactly on a key reads that key.
    auto next = std::upper_bound(keyList.begin(), keyList.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    if (interpolation == Interpolation::Stepped) return a.value;
    const float t = (time - a.time) / (b.time - a.time);
    if (property == AnimatedProperty::LocalRotation) {
        const Quat q = Math::Slerp(a.rotation(), b.rotation(), t);
        return Vec4(q.x, q.y, q.z, q.w);
    }
    return a.value + (b.value - a.value) * t;
}

}  // namespace engine
