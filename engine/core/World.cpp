#include "engine/core/World.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

World* World::current = nullptr;

namespace {
// Hooks of game code never let an exception out into the loop.
template <class F>
void Guarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Exception(e);
    } catch (...) {
        Log::Exception("Unknown exception");
    }
}

void CollectSubtree(GameObject& go, std::vector<Ref<GameObject>>& out) {
    out.emplace_back(&go);
    for (Transform* c : go.transform().Children()) CollectSubtree(c->gameObject(), out);
}

std::vector<Ref<Component>> ComponentRefs(GameObject& go) {
    std::vector<Ref<Component>> out;
    out.reserve(go.Components().size());
    for (const auto& c : go.Components()) out.emplace_back(c.get());
    return out;
}

bool WantsLive(Component& c) {
    Behaviour* b = c.AsBehaviour();
    return !b || b->enabled();
}
}  // namespace

World::World() : previous(current) {
    current = this;
    Time::Reset();
}

World::~World() {
    std::vector<Ref<GameObject>> all;
    for (Transform* r : roots) all.emplace_back(&r->gameObject());
    for (auto& r : all)
        if (r) DestroyObject(*r);
    objects.clear();
    routineRunner.Clear();
    invokeScheduler.Clear();
    while (!subsystems.empty()) subsystems.pop_back();
    current = previous;
}

World& World::Current() {
    if (!current) throw std::logic_error("No engine World is running");
    return *current;
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    go->worldIndex = static_cast<int>(objects.size());
    objects.push_back(std::move(owned));
    auto transform = std::make_unique<Transform>();
    transform->owner = go;
    go->transformComponent = transform.get();
    go->components.push_back(std::move(transform));
    go->sceneHandle = newObjectScene;
    if (parent) {
        go->transformComponent->parentTransform = &parent->transform();
        parent->transform().children.push_back(go->transformComponent);
        go->hierarchyActive = parent->activeInHierarchy();
    } else {
        roots.push_back(go->transformComponent);
    }
    if (buildDepth > 0) {
        go->buildPending = true;
        pendingAwake.emplace_back(go);
    }
    // The transform is awake from the start; it has no hooks of its own.
    go->transformComponent->awake = true;
    go->transformComponent->live = go->hierarchyActive;
    return go;
}

void World::ComponentAdded(Component& c) {
    if (Behaviour* b = c.AsBehaviour()) {
        b->registryIndex = static_cast<int>(behaviours.size());
        behaviours.push_back(b);
    }
    GameObject& go = c.gameObject();
    if (go.buildPending || !go.activeInHierarchy()) return;
    Wake(c);
}

void World::Wake(Component& c) {
    Ref<Component> alive(&c);
    c.awake = true;
    Guarded([&] { c.Awake(); });
    if (!alive || c.destroying) return;
    GameObject& go = c.gameObject();
    if (go.activeInHierarchy() && !go.destroying && WantsLive(c) && !c.live) Enliven(c);
}

void World::Enliven(Component& c) {
    c.live = true;
    if (Behaviour* b = c.AsBehaviour(); b && !b->hasStarted) startQueue.emplace_back(b);
    Guarded([&] { c.OnEnable(); });
}

void World::Kill(Component& c) {
    c.live = false;
    Guarded([&] { c.OnDisable(); });
}

void World::EndBuild() {
    if (buildDepth == 0 || --buildDepth > 0) return;
    // Objects made by nested builds wake here too, in creation order.
    auto pending = std::move(pendingAwake);
    pendingAwake.clear();
    for (auto& r : pending)
        if (r) r->buildPending = false;
    for (auto& r : pending) {
        if (!r || !r->activeInHierarchy() || r->destroying) continue;
        for (auto& c : ComponentRefs(*r)) {
            if (!c || c->awake || c->destroying) continue;
            if (!r || !r->activeInHierarchy()) break;
            Wake(*c);
        }
    }
}

bool World::AnnounceLeaving(GameObject& root) {
    Ref<GameObject> alive(&root);
    for (std::size_t i = 0; i < subsystems.size() && alive; ++i) subsystems[i].second->ObjectsLeaving(root);
    return static_cast<bool>(alive);
}

void World::ActivationChanged(GameObject& root) {
    Transform* rootParent = root.transform().parent();
    const bool leaving =
        root.activeInHierarchy() && !root.buildPending && !root.destroying &&
        !(root.activeSelf() && (!rootParent || rootParent->gameObject().activeInHierarchy()));
    if (leaving && !AnnounceLeaving(root)) return;
    std::vector<Ref<GameObject>> subtree;
    CollectSubtree(root, subtree);
    for (auto& r : subtree) {
        if (!r) continue;
        GameObject& go = *r;
        Transform* parent = go.transform().parent();
        bool active = go.activeSelf() && (!parent || parent->gameObject().activeInHierarchy());
        if (active == go.activeInHierarchy()) continue;
        go.hierarchyActive = active;
        go.transformComponent->live = active;
        if (go.buildPending || go.destroying) continue;
        for (auto& c : ComponentRefs(go)) {
            if (!c || c.get() == go.transformComponent || c->destroying) continue;
            if (active) {
                if (!go.activeInHierarchy()) break;
                if (!c->awake)
                    Wake(*c);
                else if (WantsLive(*c) && !c->live)
                    Enliven(*c);
            } else {
                if (c->live) Kill(*c);
                if (Behaviour* b = c->AsBehaviour()) routineRunner.StopOwner(b);
            }
        }
    }
}

void World::EnabledChanged(Behaviour& b) {
    if (!b.awake || b.destroying) return;
    GameObject& go = b.gameObject();
    if (!go.activeInHierarchy() || go.destroying) return;
    if (b.enabled() && !b.live)
        Enliven(b);
    else if (!b.enabled() && b.live)
        Kill(b);
}

void World::DestroyLater(Object* target, float delay) {
    if (!target) return;
    pendingDestroys.push_back({RefBase(target), Time::time + std::max(0.0f, delay)});
}

void World::DestroyNow(Object* target) {
    if (!target) return;
    if (auto* go = dynamic_cast<GameObject*>(target))
        DestroyObject(*go);
    else if (auto* c = dynamic_cast<Component*>(target))
        DestroyComponent(*c);
}

void World::Unregister(Component& c) {
    if (Behaviour* b = c.AsBehaviour()) {
        invokeScheduler.Cancel(b);
        routineRunner.StopOwner(b);
        if (b->registryIndex >= 0) {
            behaviours[b->registryIndex] = nullptr;
            b->registryIndex = -1;
            behavioursHoles = true;
        }
    }
}

void World::DestroyObject(GameObject& root) {
    if (root.destroying) return;
    if (root.activeInHierarchy() && !root.buildPending && (!AnnounceLeaving(root) || root.destroying)) return;
    std::vector<Ref<GameObject>> subtree;
    CollectSubtree(root, subtree);
    for (auto& r : subtree) {
        r->destroying = true;
        for (auto& c : r->components) c->destroying = true;
    }
    for (auto& r : subtree) {
        if (!r) continue;
        for (auto& c : ComponentRefs(*r))
            if (c && c->live && c.get() != r->transformComponent) Kill(*c);
    }
    for (auto& r : subtree) {
        if (!r) continue;
        for (auto& c : ComponentRefs(*r)) {
            if (!c) continue;
            if (c->awake && c.get() != r->transformComponent) Guarded([&] { c->OnDestroy(); });
            if (c) Unregister(*c);
        }
    }
    if (root.transformComponent) root.transformComponent->Detach();
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* go = it->get();
        if (!go) continue;
        int index = go->worldIndex;
        if (index < 0 || index >= static_cast<int>(objects.size()) || objects[index].get() != go) continue;
        std::unique_ptr<GameObject> dying = std::move(objects[index]);
        if (index != static_cast<int>(objects.size()) - 1) {
            objects[index] = std::move(objects.back());
            objects[index]->worldIndex = index;
        }
        objects.pop_back();
        dying.reset();
    }
}

void World::DestroyComponent(Component& c) {
    GameObject& go = c.gameObject();
    if (&c == go.transformComponent) {
        Log::Error("Can't destroy the Transform of '" + go.name + "'; destroy the object instead.");
        return;
    }
    if (c.destroying) return;
    c.destroying = true;
    Ref<Component> alive(&c);
    if (c.live) Kill(c);
    if (alive && c.awake) Guarded([&] { c.OnDestroy(); });
    if (!alive) return;
    Unregister(c);
    auto& list = go.components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it == list.end()) return;
    std::unique_ptr<Component> dying = std::move(*it);
    list.erase(it);
}

void World::DestroyAllButPersistent() {
    std::vector<Ref<GameObject>> doomed;
    for (Transform* r : roots)
        if (r->gameObject().scene() != PERSISTENT_SCENE) doomed.emplace_back(&r->gameObject());
    for (auto& r : doomed)
        if (r) DestroyObject(*r);
}

template <class F>
void World::ForEachLive(F&& f) {
    const std::size_t n = behaviours.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours[i];
        if (b && b->live && b->hasStarted) Guarded([&] { f(*b); });
    }
}

void World::RunStarts() {
    // Starts may create behaviours that want a Start of their own; give them a bounded number of rounds.
    for (int round = 0; round < 16 && !startQueue.empty(); ++round) {
        auto queue = std::move(startQueue);
        startQueue.clear();
        for (auto& r : queue) {
            Behaviour* b = r.get();
            if (!b || b->hasStarted || !b->live) continue;
            b->hasStarted = true;
            Guarded([&] { b->Start(); });
        }
    }
}

void World::Step(float realDelta) {
    if (realDelta < 0) realDelta = 0;
    ++Time::frameCount;
    Time::unscaledDeltaTime = realDelta;
    Time::unscaledTime += realDelta;
    Time::realtimeSinceStartup += realDelta;
    const float dt = std::min(realDelta, Time::maximumDeltaTime) * std::max(0.0f, Time::timeScale);
    Time::deltaTime = dt;
    Time::time += dt;

    for (std::size_t i = 0; i < subsystems.size(); ++i) subsystems[i].second->BeginFrame();
    RunStarts();

    const double fixed = Time::fixedDeltaTime;
    if (fixed > 0) {
        for (int steps = 0; steps < 64 && Time::fixedTime + fixed <= Time::time + 1e-7; ++steps) {
            Time::inFixedStep = true;
            Time::fixedTime += fixed;
            Time::deltaTime = static_cast<float>(fixed);
            ForEachLive([](Behaviour& b) { b.FixedUpdate(); });
            for (std::size_t i = 0; i < subsystems.size(); ++i) subsystems[i].second->FixedStep(static_cast<float>(fixed));
        }
        // Never fall behind by more than the cap: drop the surplus rather than spiral.
        if (Time::fixedTime + fixed <= Time::time) Time::fixedTime = Time::time;
    }
    Time::inFixedStep = false;
    Time::deltaTime = dt;

    RunStarts();
    ForEachLive([](Behaviour& b) { b.Update(); });
    invokeScheduler.RunDue(Time::time);
    routineRunner.ResumeFrame();
    ForEachLive([](Behaviour& b) { b.LateUpdate(); });
    for (std::size_t i = 0; i < subsystems.size(); ++i) subsystems[i].second->Render();
    routineRunner.ResumeEndOfFrame();
    ProcessDestroys();
    for (std::size_t i = 0; i < subsystems.size(); ++i) subsystems[i].second->EndFrame();
    CompactBehaviours();
}

void World::ProcessDestroys() {
    for (int round = 0; round < 16; ++round) {
        std::vector<RefBase> due;
        auto it = std::stable_partition(pendingDestroys.begin(), pendingDestroys.end(),
                                        [](const PendingDestroy& p) { return p.due > Time::time && p.target.object(); });
        for (auto d = it; d != pendingDestroys.end(); ++d)
            if (d->target.object()) due.push_back(d->target);
        pendingDestroys.erase(it, pendingDestroys.end());
        if (due.empty()) return;
        for (auto& r : due) DestroyNow(r.object());
    }
}

void World::CompactBehaviours() {
    if (!behavioursHoles) return;
    std::erase(behaviours, nullptr);
    for (std::size_t i = 0; i < behaviours.size(); ++i) behaviours[i]->registryIndex = static_cast<int>(i);
    behavioursHoles = false;
}

void World::SortSubsystems() {
    std::stable_sort(subsystems.begin(), subsystems.end(),
                     [](const auto& a, const auto& b) { return a.second->Order() < b.second->Order(); });
}

void World::CallOnGUI() {
    ForEachLive([](Behaviour& b) { b.OnGUI(); });
}

void World::Quit() {
    if (quitting) return;
    quitting = true;
    ForEachLive([](Behaviour& b) { b.OnApplicationQuit(); });
}

}  // namespace engine
