#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::~GameObject() {
    // Components go first (in reverse) so none outlives the object it points at.
    while (!components.empty()) components.pop_back();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    return World::Current().CreateObject(std::move(name), parent);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
    if (!c) return nullptr;
    Component& ref = *c;
    ref.owner = this;
    components.push_back(std::move(c));
    World::Current().ComponentAdded(ref);
    return &ref;
}

void GameObject::SetActive(bool active) {
    if (selfActive == active) return;
    selfActive = active;
    World::Current().ActivationChanged(*this);
}

void GameObject::HierarchyChanged() { World::Current().ActivationChanged(*this); }

void GameObject::MarkPersistent() { sceneHandle = World::PERSISTENT_SCENE; }

int GameObject::scene() const {
    const Transform& r = const_cast<Transform&>(*transformComponent).root();
    return r.gameObject().sceneHandle;
}

bool GameObject::SendMessage(std::string_view operation, const MessageArg& arg, bool requireReceiver) {
    bool called = false;
    if (hierarchyActive) {
        std::vector<Ref<Component>> targets;
        for (const auto& c : components) targets.emplace_back(c.get());
        for (auto& c : targets) {
            if (!c) continue;
            const OperationEntry* op = c->Operations().Find(operation);
            if (!op) continue;
            called = true;
            try {
                op->call(*c, arg);
            } catch (const std::exception& e) {
                Log::Exception(e);
            }
        }
    }
    if (!called && requireReceiver)
        Log::Error("SendMessage " + std::string(operation) + " has no receiver! (object '" + name + "')");
    return called;
}

void GameObject::ForEachInHierarchyOrder(const std::function<bool(GameObject&)>& fn) {
    World& world = World::Current();
    // Depth first, roots in order, children in order; fn returns false to stop.
    std::vector<Transform*> stack(world.Roots().rbegin(), world.Roots().rend());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (!fn(t->gameObject())) return;
        const auto& ch = t->Children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
    }
}

bool GameObject::CountsAsFound(Component* c) {
    Behaviour* b = c->AsBehaviour();
    return !b || b->enabled();
}

GameObject* GameObject::Find(std::string_view name) {
    if (name.empty()) return nullptr;
    if (name.find('/') != std::string_view::npos) {
        bool fromRoot = name.front() == '/';
        if (fromRoot) name.remove_prefix(1);
        std::size_t slash = name.find('/');
        std::string_view first = name.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? std::string_view{} : name.substr(slash + 1);
        GameObject* found = nullptr;
        ForEachInHierarchyOrder([&](GameObject& go) {
            if (fromRoot && go.transform().parent()) return true;
            if (go.name != first || !go.hierarchyActive) return true;
            Transform* t = rest.empty() ? &go.transform() : go.transform().Find(rest);
            if (t && t->gameObject().hierarchyActive) {
                found = &t->gameObject();
                return false;
            }
            return true;
        });
        return found;
    }
    GameObject* found = nullptr;
    ForEachInHierarchyOrder([&](GameObject& go) {
        if (go.hierarchyActive && go.name == name) {
            found = &go;
            return false;
        }
        return true;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    ForEachInHierarchyOrder([&](GameObject& go) {
        if (go.hierarchyActive && go.tag == tag) {
            found = &go;
            return false;
        }
        return true;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    ForEachInHierarchyOrder([&](GameObject& go) {
        if (go.hierarchyActive && go.tag == tag) out.push_back(&go);
        return true;
    });
    return out;
}

}  // namespace engine
