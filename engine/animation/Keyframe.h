// One key of an AnimationCurve: a time in seconds and a value. Vectors use x, y, z; rotations keep the
// quaternion's x, y, z, w, so one key type serves every transform property.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct Keyframe {
    Keyframe() = default;
    Keyframe(float t, Vec3 v) : time(t), value(v, 0.0f) {}
    Keyframe(float t, Quat q) : time(t), value(q.x, q.y, q.z, q.w) {}

    Quat rotation() const { return Quat(value.w, value.x, value.y, value.z); }

    float time = 0.0f;
    Vec4 value{0, 0, 0, 0};
};

}  // namespace engine
