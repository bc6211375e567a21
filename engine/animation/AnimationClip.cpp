#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationClip::AnimationClip(std::string n, WrapMode mode) : name(std::move(n)), wrapMode(mode) {}

void AnimationClip::SetCurve(AnimationCurve curve) {
    for (AnimationCurve& c : curveList)
        if (c.path == curve.path && c.property == curve.property) {
            c = std::move(curve);
            return;
        }
    curveList.push_back(std::move(curve));
}

float AnimationClip::length() const {
    if (explicitLength >= 0.0f) return explicitLength;
    float end = 0.0f;
    for (const AnimationCurve& c : curveList) end = std::max(end, c.endTime());
    return end;
}

float AnimationClip::WrapTime(float time, WrapMode mode) const {
    const float len = length();
    if (len <= 0.0f || !std::isfinite(time)) return 0.0f;
    switch (mode) {
        case WrapMode::Loop: {
            float t = std::fmod(time, len);
            if (t < 0.0f) t += len;
            return t >= len ? 0.0f : t;
        }
        case WrapMode::PingPong: {
            float t = std::fmod(time, 2.0f * len);
            if (t < 0.0f) t += 2.0f * len;
            return t > len ? 2.0f * len - t : t;
        }
        case WrapMode::Once:
        case WrapMode::ClampForever:
            break;
    }
    return std::clamp(time, 0.0f, len);
}

}  // namespace engine
