// Between glTF's right-handed axes (+Y up, front +Z, right -X) and this engine's left-handed ones (+Y up,
// forward +Z, right +X): mirror X. A model's front stays forward and its right stays right. The mirror
// and the change of handedness cancel for triangles, so the winding in the file is kept as it is.
// Each conversion is its own inverse: the loader and the writer use the same functions.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct ModelAxes {
    static Vec3 Point(Vec3 p) { return {-p.x, p.y, p.z}; }
    // Rotations about X keep their sense; those about Y and Z turn the other way.
    static Quat Rotation(Quat q) { return Quat(q.w, q.x, -q.y, -q.z); }
    static Mat4 Matrix(const Mat4& m) {
        const Mat4 mirror = glm::scale(Mat4(1.0f), Vec3(-1, 1, 1));
        return mirror * m * mirror;
    }
};

}  // namespace engine
