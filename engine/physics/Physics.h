// Static entry points game code uses for the current World's physics: ray casts, gravity and the
// layer collision matrix. They forward to the World's PhysicsWorld (created on first use).
#pragma once

#include <cstdint>
#include <limits>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

enum class QueryTriggerInteraction { Ignore, Collide };

struct Physics {
    static constexpr int IGNORE_RAYCAST_LAYER = 2;
    static constexpr std::uint32_t ALL_LAYERS = ~0u;
    static constexpr std::uint32_t DEFAULT_RAYCAST_LAYERS = ~(1u << IGNORE_RAYCAST_LAYER);
    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = INFINITE_DISTANCE,
                        std::uint32_t layerMask = DEFAULT_RAYCAST_LAYERS,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = INFINITE_DISTANCE,
                        std::uint32_t layerMask = DEFAULT_RAYCAST_LAYERS,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    static Vec3 gravity();
    static void SetGravity(Vec3 value);
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    static void SyncTransforms();
};

}  // namespace engine
