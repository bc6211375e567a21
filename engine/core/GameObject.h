// An object of the scene: name, tag, layer, activation, a Transform and an ordered list of components.
// The World owns every GameObject; create them with GameObject::Create and remove them with Destroy.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class GameObject final : public Object {
public:
    // A new root object of the active scene (or a child of parent), active.
    static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() const { return *transformComponent; }
    bool activeSelf() const { return selfActive; }
    bool activeInHierarchy() const { return hierarchyActive; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    // Scene the object belongs to; see World::SetSceneForNewObjects.
    int scene() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AddComponent(std::unique_ptr<Component>(std::move(c)));
        return raw;
    }
    // Takes an already made component (clones, loaders).
    Component* AddComponent(std::unique_ptr<Component> c);
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first in child order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !hierarchyActive) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transformComponent->Children())
            if (T* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (Transform* t = transformComponent; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Calls the operation on every component that has it; an error is logged when none has
    // (or the object is inactive) and requireReceiver is set. Returns whether any was called.
    bool SendMessage(std::string_view operation, const MessageArg& arg = {}, bool requireReceiver = true);

    // Active objects only; "A/B" finds B under a root named A.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    // Among active objects and enabled behaviours.
    template <class T>
    static T* FindObjectOfType();
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    ~GameObject() override;

private:
    friend class World;
    friend class Transform;
    friend class Object;
    explicit GameObject(std::string name);
    void HierarchyChanged();
    void MarkPersistent();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !hierarchyActive) return;
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* c : transformComponent->Children())
            c->gameObject().CollectInChildren<T>(out, includeInactive);
    }
    static bool CountsAsFound(Component* c);
    static void ForEachInHierarchyOrder(const std::function<bool(GameObject&)>& fn);

    std::vector<std::unique_ptr<Component>> components;
    Transform* transformComponent = nullptr;
    bool selfActive = true;
    bool hierarchyActive = true;
    bool destroying = false;
    int sceneHandle = 0;
    int worldIndex = -1;
    bool buildPending = false;
};

template <class T>
T* GameObject::FindObjectOfType() {
    T* found = nullptr;
    ForEachInHierarchyOrder([&](GameObject& go) {
        if (!go.hierarchyActive) return true;
        for (const auto& c : go.components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && CountsAsFound(c.get())) {
                found = t;
                return false;
            }
        return true;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    ForEachInHierarchyOrder([&](GameObject& go) {
        if (!includeInactive && !go.hierarchyActive) return true;
        for (const auto& c : go.components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && (includeInactive || CountsAsFound(c.get())))
                out.push_back(t);
        return true;
    });
    return out;
}

template <class T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return owner->GetComponentInParent<T>();
}

}  // namespace engine
