// A model in memory: meshes, materials and a tree of placed nodes that draw them. ModelLoader fills it
// from a glTF file and ModelWriter writes it; Instantiate builds it into GameObjects with MeshRenderers,
// FromObject takes one from an object tree built in code.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class GameObject;

struct ModelNode {
    // One drawn mesh of a node: indices into Model::meshes and Model::materials.
    struct Part {
        int mesh = -1;
        int material = -1;
    };
    std::string name;
    Vec3 position{0.0f};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1.0f};
    std::vector<Part> parts;
    // Indices into Model::nodes.
    std::vector<int> children;
};

class Model {
  public:
    std::string name;
    // Shared: nodes that use the same mesh or material point at one object, so they batch.
    std::vector<std::shared_ptr<Mesh>> meshes;
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<ModelNode> nodes;
    // Indices of the top nodes.
    std::vector<int> roots;

    // A new object named after the model (below parent, if given) holding the top nodes as children. A node
    // with one part gets a MeshRenderer of its own; each further part becomes a child named name_1, name_2...
    // A part without a material draws with a plain white one.
    GameObject* Instantiate(GameObject* parent = nullptr) const;

    // The tree under root (root itself included, as the only top node) with its MeshRenderers, local
    // placements and names. Meshes and materials used more than once are listed once.
    static Model FromObject(const GameObject& root);
};

}  // namespace engine
