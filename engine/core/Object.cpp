#include "engine/core/Object.h"

#include <exception>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/World.h"

namespace engine {

std::vector<RefBase*>* CloneContext::current = nullptr;
bool CloneContext::Active() { return current != nullptr; }
void CloneContext::Register(RefBase* ref) { current->push_back(ref); }

Object::Object() : life(std::make_shared<LifeToken>(LifeToken{this})) {}
Object::Object(const Object&) : life(std::make_shared<LifeToken>(LifeToken{this})) {}
Object::~Object() { life->target = nullptr; }

namespace {
// Runs a template's builder inside a build, so the whole tree wakes together when it is placed.
GameObject* BuildTemplate(const ObjectTemplate& source, const Vec3* position, const Quat* rotation) {
    World& world = World::Current();
    if (!source.build) {
        Log::Error("Template '" + source.path + "' has no builder");
        return nullptr;
    }
    world.BeginBuild();
    GameObject* root = nullptr;
    try {
        root = source.build();
        if (root && position) root->transform().SetPositionAndRotation(*position, *rotation);
    } catch (const std::exception& e) {
        Log::Exception(e);
    }
    world.EndBuild();
    return root;
}
}  // namespace

GameObject* Object::Instantiate(const ObjectTemplate& source) { return BuildTemplate(source, nullptr, nullptr); }

GameObject* Object::Instantiate(const ObjectTemplate& source, Vec3 position, Quat rotation) {
    return BuildTemplate(source, &position, &rotation);
}

namespace {
GameObject* CloneTree(const GameObject& src, GameObject* parent, std::unordered_map<const Object*, Object*>& map) {
    GameObject* dst = GameObject::Create(src.name, parent);
    dst->tag = src.tag;
    dst->layer = src.layer;
    map[&src] = dst;
    map[&src.transform()] = &dst->transform();
    dst->transform().SetLocalPosition(src.transform().localPosition());
    dst->transform().SetLocalRotation(src.transform().localRotation());
    dst->transform().SetLocalScale(src.transform().localScale());
    for (const auto& c : src.Components()) {
        if (c.get() == &src.transform()) continue;
        std::unique_ptr<Component> copy = c->CloneComponent();
        if (!copy) continue;
        map[c.get()] = copy.get();
        dst->AddComponent(std::move(copy));
    }
    for (Transform* child : src.transform().Children()) CloneTree(child->gameObject(), dst, map);
    if (!src.activeSelf()) dst->SetActive(false);
    return dst;
}
}  // namespace

GameObject* Object::Instantiate(const GameObject& original) {
    World& world = World::Current();
    std::unordered_map<const Object*, Object*> map;
    std::vector<RefBase*> refs;
    world.BeginBuild();
    CloneContext::current = &refs;
    GameObject* root = nullptr;
    try {
        root = CloneTree(original, nullptr, map);
    } catch (const std::exception& e) {
        Log::Exception(e);
    }
    CloneContext::current = nullptr;
    // References into the cloned tree point at the clones; the rest keep their targets.
    for (RefBase* r : refs)
        if (auto it = map.find(r->object()); it != map.end()) r->Retarget(it->second);
    if (root) {
        root->transform().SetPositionAndRotation(original.transform().position(), original.transform().rotation());
        root->transform().SetLocalScale(original.transform().lossyScale());
    }
    world.EndBuild();
    return root;
}

GameObject* Object::Instantiate(const GameObject& original, Vec3 position, Quat rotation) {
    GameObject* root = Instantiate(original);
    if (root) root->transform().SetPositionAndRotation(position, rotation);
    return root;
}

void Object::Destroy(Object* target, float delay) {
    if (target) World::Current().DestroyLater(target, delay);
}

void Object::DestroyImmediate(Object* target) {
    if (target) World::Current().DestroyNow(target);
}

void Object::DontDestroyOnLoad(Object* target) {
    GameObject* go = dynamic_cast<GameObject*>(target);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(target)) go = &c->gameObject();
    if (!go) return;
    go->transform().root().gameObject().MarkPersistent();
}

}  // namespace engine
