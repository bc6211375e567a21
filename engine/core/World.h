// Owns every object of a running game and runs the frame: input, fixed steps, Start, Update,
// scheduled operations, routines, LateUpdate, render, end-of-frame routines, pending destroys.
// One World is current at a time (the app's, or a test's); static look-ups go to it.
#pragma once

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/InvokeScheduler.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Time.h"

namespace engine {

class Behaviour;
class Component;
class GameObject;
class Transform;

class World {
public:
    static constexpr int PERSISTENT_SCENE = -1;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* TryCurrent() { return current; }

    // One frame of the given real duration.
    void Step(float realDeltaSeconds);
    void RunFrames(int frames, float realDeltaSeconds) {
        for (int i = 0; i < frames; ++i) Step(realDeltaSeconds);
    }
    // Calls OnApplicationQuit on live behaviours and asks the loop to stop.
    void Quit();
    bool quitRequested() const { return quitting; }

    // While a build is open (templates, scene builders) Awake/OnEnable of new objects wait for its end.
    void BeginBuild() { ++buildDepth; }
    void EndBuild();

    // New root objects belong to this scene.
    void SetSceneForNewObjects(int handle) { newObjectScene = handle; }
    int sceneForNewObjects() const { return newObjectScene; }
    // Destroys at once every root object whose scene is not the persistent one.
    void DestroyAllButPersistent();

    const std::vector<Transform*>& Roots() const { return roots; }
    std::vector<Transform*>& MutableRoots() { return roots; }
    std::size_t ObjectCount() const { return objects.size(); }

    InvokeScheduler& invokes() { return invokeScheduler; }
    RoutineRunner& routines() { return routineRunner; }

    // Immediate-mode panels call this between starting and drawing their frame.
    void CallOnGUI();

    template <class T>
    T& Get() {
        for (auto& [type, s] : subsystems)
            if (type == typeid(T)) return static_cast<T&>(*s);
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        subsystems.emplace_back(typeid(T), std::move(owned));
        SortSubsystems();
        return ref;
    }
    template <class T>
    T* Find() {
        for (auto& [type, s] : subsystems)
            if (type == typeid(T)) return static_cast<T*>(s.get());
        return nullptr;
    }

    // Engine internals, called by GameObject, Component and Behaviour.
    GameObject* CreateObject(std::string name, GameObject* parent);
    void ComponentAdded(Component& c);
    void ActivationChanged(GameObject& root);
    void EnabledChanged(Behaviour& b);
    void DestroyLater(Object* target, float delay);
    void DestroyNow(Object* target);

private:
    void Wake(Component& c);
    void Enliven(Component& c);
    void Kill(Component& c);
    void DestroyObject(GameObject& go);
    void DestroyComponent(Component& c);
    void Unregister(Component& c);
    // Tells the subsystems that root's live tree goes; false when a hook destroyed root meanwhile.
    bool AnnounceLeaving(GameObject& root);
    void RunStarts();
    void ProcessDestroys();
    void CompactBehaviours();
    void SortSubsystems();
    template <class F>
    void ForEachLive(F&& f);

    static World* current;
    World* previous = nullptr;

    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Transform*> roots;
    std::vector<Behaviour*> behaviours;
    std::vector<Ref<Behaviour>> startQueue;
    struct PendingDestroy {
        RefBase target;
        double due;
    };
    std::vector<PendingDestroy> pendingDestroys;
    std::vector<Ref<GameObject>> pendingAwake;
    std::vector<std::pair<std::type_index, std::unique_ptr<Subsystem>>> subsystems;
    InvokeScheduler invokeScheduler;
    RoutineRunner routineRunner;
    int buildDepth = 0;
    int newObjectScene = 0;
    bool quitting = false;
    bool behavioursHoles = false;
};

}  // namespace engine
