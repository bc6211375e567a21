// The collider half of the engine's primitives (the renderer adds the mesh): a sphere of diameter 1,
// a unit cube and a capsule 2 high at scale 1, on whatever layer the object is given.
#pragma once

namespace engine {

class Collider;
class GameObject;

enum class PrimitiveType { Sphere, Capsule, Cube };

Collider* AddPrimitiveCollider(GameObject& object, PrimitiveType type);

}  // namespace engine
