#include "engine/scenes/SceneSystem.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scenes/SceneManager.h"
#include "engine/scenes/SceneRegistry.h"

namespace engine {

void SceneSystem::EndFrame() {
    if (pending.empty()) return;
    // One load completes per frame, in the order asked; an async one waits for its frames and activation.
    Pending& p = pending.front();
    if (p.operation) {
        if (p.framesLoading < SceneManager::ASYNC_LOAD_FRAMES) {
            ++p.framesLoading;
            p.operation->SetProgress(0.9f * p.framesLoading / SceneManager::ASYNC_LOAD_FRAMES);
            return;
        }
        if (!p.operation->allowSceneActivation) return;
    }
    Pending job = std::move(p);
    pending.erase(pending.begin());
    Activate(job);
}

void SceneSystem::Activate(const Pending& p) {
    const SceneRegistry::Entry* entry = SceneRegistry::Find(p.name);
    if (!entry) return;
    World& world = World::Current();
    world.DestroyAllButPersistent();
    active = Scene{entry->name, entry->buildIndex, ++lastHandle};
    world.SetSceneForNewObjects(active.handle);
    world.BeginBuild();
    try {
        if (entry->builder) entry->builder();
    } catch (const std::exception& e) {
        Log::Exception(e);
    }
    world.EndBuild();
    Log::Info("Scene loaded: " + active.name);
    if (p.operation) p.operation->Complete();
    Scene loaded = active;
    sceneLoaded.Raise(loaded, LoadSceneMode::Single);
}

}  // namespace engine
