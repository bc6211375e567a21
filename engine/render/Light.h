// A light source: a directional sun (shines along its transform's +Z) or a point light with a range.
// Tunnel triggers and stop points switch lights with SetEnabled; the renderer uses the enabled ones.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class RenderSystem;

class Light final : public Behaviour {
    RINGLINE_COMPONENT(Light)
  public:
    enum class Type { Directional, Point };
    // The shader takes this many of each kind; further lights are left out (brightest first).
    static constexpr int MAX_DIRECTIONAL = 4;
    static constexpr int MAX_POINT = 8;

    Light() = default;
    explicit Light(Type t) : type(t) {}
    Light(const Light& o)
        : Behaviour(o), type(o.type), color(o.color), intensity(o.intensity), range(o.range) {}

    Type type = Type::Directional;
    Vec4 color{1, 1, 1, 1};
    float intensity = 1.0f;
    // Point lights only: the distance at which the light has faded out.
    float range = 10.0f;

    void OnEnable() override;
    void OnDisable() override;

  private:
    RenderSystem* registeredWith = nullptr;
};

}  // namespace engine
