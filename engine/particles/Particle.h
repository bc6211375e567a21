// One live particle of a ParticleSystem, in the system's simulation space (its object's local frame or the
// world).
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    // Size at birth in metres (the quad's edge); the size-over-life curve scales it.
    float startSize = 1.0f;

    float normalizedAge() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

}  // namespace engine
