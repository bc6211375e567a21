// A light source: a directional sun (shines along its transform's +Z), a point light with a range, or a
// spot light (a cone along +Z with a soft edge: headlights, tunnel and platform lamps).
// Tunnel triggers and stop points switch lights with SetEnabled; the renderer uses the enabled ones.
#pragma once

#include "engine/core/Behaviour.h"
#include <cstdint>

#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"

namespace engine {

class RenderSystem;

class Light final : public Behaviour {
    RINGLINE_COMPONENT(Light)
  public:
    enum class Type { Directional, Point, Spot };
    // An object is lit by at most this many of each kind that reach it; further ones are left out
    // (brightest, and for local lights nearest the eye, first).
    static constexpr int MAX_DIRECTIONAL = 4;
    static constexpr int MAX_POINT = 8;
    static constexpr int MAX_SPOT = 4;

    Light() = default;
    explicit Light(Type t) : type(t) {}
    Light(const Light& o)
        : Behaviour(o),
          type(o.type),
          color(o.color),
          intensity(o.intensity),
          range(o.range),
          spotAngle(o.spotAngle),
          innerSpotAngle(o.innerSpotAngle),
          cullingMask(o.cullingMask),
          shadows(o.shadows) {}

    Type type = Type::Directional;
    Vec4 color{1, 1, 1, 1};
    float intensity = 1.0f;
    // Point and spot lights: the distance at which the light has faded out.
    float range = 10.0f;
    // Spot lights only: full cone angle in degrees, and the inner angle inside which it is at full strength.
    float spotAngle = 60.0f;
    float innerSpotAngle = 45.0f;
    // Layers this light reaches.
    std::uint32_t cullingMask = LayerMask::EVERYTHING;
    // Directional lights only: casts the sun's shadow map (the quality's shadow distance can turn it off).
    bool shadows = false;

    void OnEnable() override;
    void OnDisable() override;

  private:
    RenderSystem* registeredWith = nullptr;
};

}  // namespace engine
