// The engine's ready-made shapes: an object with a mesh renderer and a matching collider
// (a sphere of diameter 1, a unit cube, a capsule 2 high, at scale 1). Templates use them for
// markers and the consists' stabilizer spheres.
#pragma once

#include <string>

#include "engine/physics/PrimitiveColliders.h"

namespace engine {

class GameObject;

struct Primitive {
    static GameObject* Create(PrimitiveType type, GameObject* parent = nullptr);
    static const char* Name(PrimitiveType type);
};

}  // namespace engine
