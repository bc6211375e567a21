// Vector maths conventions shared by the engine: Y up, +Z forward, +X right, angles in degrees,
// Euler angles applied Z, then X, then Y. Everything that turns angles into rotations goes through here.
#pragma once

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Math {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;

    static Vec3 Forward() { return {0, 0, 1}; }
    static Vec3 Up() { return {0, 1, 0}; }
    static Vec3 Right() { return {1, 0, 0}; }

    static Quat Identity() { return Quat(1, 0, 0, 0); }
    static Quat AngleAxis(float degrees, Vec3 axis) { return glm::angleAxis(degrees * Deg2Rad, glm::normalize(axis)); }
    // Rotation by Euler angles in degrees: Z first, then X, then Y.
    static Quat Euler(float x, float y, float z) {
        return AngleAxis(y, Up()) * AngleAxis(x, Right()) * AngleAxis(z, Forward());
    }
    static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
    // Inverse of Euler(): each angle in [0, 360).
    static Vec3 EulerAngles(Quat q);
    // Rotation whose +Z looks along forward with +Y as close to up as possible.
    static Quat LookRotation(Vec3 forward, Vec3 up = {0, 1, 0});

    static float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
    static float MoveTowards(float current, float target, float maxDelta);
    // Wraps an angle in degrees to (-180, 180].
    static float DeltaAngle(float from, float to);
    static bool Approximately(float a, float b) {
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
    }
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Clamp01(t); }
    static Quat Slerp(Quat a, Quat b, float t) { return glm::slerp(a, b, Clamp01(t)); }
    static float Angle(Quat a, Quat b);
};

}  // namespace engine
