#include "engine/physics/PrimitiveColliders.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

Collider* AddPrimitiveCollider(GameObject& object, PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere:
            return object.AddComponent<SphereCollider>();
        case PrimitiveType::Capsule:
            return object.AddComponent<CapsuleCollider>();
        case PrimitiveType::Cube:
            return object.AddComponent<BoxCollider>();
    }
    return nullptr;
}

}  // namespace engine
