#include "engine/primitives/Primitive.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {
std::shared_ptr<Material> DefaultMaterial() {
    static std::shared_ptr<Material> material = Material::Create({0.85f, 0.85f, 0.85f, 1.0f}, "Default-Material");
    return material;
}

std::shared_ptr<Mesh> MeshFor(PrimitiveType type) {
    static std::shared_ptr<Mesh> sphere = MeshFactory::Sphere(0.5f);
    static std::shared_ptr<Mesh> cube = MeshFactory::Box({1, 1, 1});
    static std::shared_ptr<Mesh> capsule = MeshFactory::Cylinder(0.5f, 2.0f);
    switch (type) {
        case PrimitiveType::Sphere:
            return sphere;
        case PrimitiveType::Cube:
            return cube;
        case PrimitiveType::Capsule:
            return capsule;
    }
    return cube;
}
}  // namespace

const char* Primitive::Name(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere:
            return "Sphere";
        case PrimitiveType::Cube:
            return "Cube";
        case PrimitiveType::Capsule:
            return "Capsule";
    }
    return "Primitive";
}

GameObject* Primitive::Create(PrimitiveType type, GameObject* parent) {
    GameObject* go = GameObject::Create(Name(type), parent);
    go->AddComponent<MeshRenderer>(MeshFor(type), DefaultMaterial());
    AddPrimitiveCollider(*go, type);
    return go;
}

}  // namespace engine
