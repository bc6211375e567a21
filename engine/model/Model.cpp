#include "engine/model/Model.h"

#include <functional>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

GameObject* Model::Instantiate(GameObject* parent) const {
    GameObject* top = GameObject::Create(name.empty() ? "Model" : name, parent);
    std::shared_ptr<Material> fallback;
    auto materialOf = [&](int index) {
        if (index >= 0 && index < static_cast<int>(materials.size()) && materials[index]) return materials[index];
        if (!fallback) fallback = Material::Create();
        return fallback;
    };
    auto addPart = [&](GameObject& go, const ModelNode::Part& part) {
        if (part.mesh < 0 || part.mesh >= static_cast<int>(meshes.size()) || !meshes[part.mesh]) return;
        go.AddComponent<MeshRenderer>(meshes[part.mesh], materialOf(part.material));
    };
    // The loader refuses cycles; the depth bound keeps a hand-made model with one from recursing forever.
    std::function<void(int, GameObject*, int)> build = [&](int index, GameObject* under, int depth) {
        if (index < 0 || index >= static_cast<int>(nodes.size()) || depth > 256) return;
        const ModelNode& n = nodes[index];
        GameObject* go = GameObject::Create(n.name.empty() ? "Node" + std::to_string(index) : n.name, under);
        go->transform().SetLocalPosition(n.position);
        go->transform().SetLocalRotation(n.rotation);
        go->transform().SetLocalScale(n.scale);
        for (std::size_t i = 0; i < n.parts.size(); ++i) {
            if (i == 0) {
                addPart(*go, n.parts[i]);
            } else {
                GameObject* extra = GameObject::Create(go->name + "_" + std::to_string(i), go);
                addPart(*extra, n.parts[i]);
            }
        }
        for (int c : n.children) build(c, go, depth + 1);
    };
    for (int r : roots) build(r, top, 0);
    return top;
}

Model Model::FromObject(const GameObject& root) {
    Model model;
    model.name = root.name;
    std::map<const Mesh*, int> meshIndex;
    std::map<const Material*, int> materialIndex;
    std::function<int(const GameObject&)> add = [&](const GameObject& go) {
        const int index = static_cast<int>(model.nodes.size());
        model.nodes.emplace_back();
        ModelNode node;
        node.name = go.name;
        node.position = go.transform().localPosition();
        node.rotation = go.transform().localRotation();
        node.scale = go.transform().localScale();
        for (const MeshRenderer* r : go.GetComponents<MeshRenderer>()) {
            if (!r->mesh) continue;
            ModelNode::Part part;
            auto [m, newMesh] = meshIndex.try_emplace(r->mesh.get(), static_cast<int>(model.meshes.size()));
            if (newMesh) model.meshes.push_back(r->mesh);
            part.mesh = m->second;
            if (r->material) {
                auto [mat, newMat] =
                    materialIndex.try_emplace(r->material.get(), static_cast<int>(model.materials.size()));
                if (newMat) model.materials.push_back(r->material);
                part.material = mat->second;
            }
            node.parts.push_back(part);
        }
        for (const Transform* child : go.transform().Children()) node.children.push_back(add(child->gameObject()));
        model.nodes[index] = std::move(node);
        return index;
    };
    model.roots.push_back(add(root));
    return model;
}

}  // namespace engine
