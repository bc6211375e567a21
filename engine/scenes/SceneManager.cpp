#include "engine/scenes/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scenes/SceneRegistry.h"
#include "engine/scenes/SceneSystem.h"

namespace engine {

namespace {
SceneSystem& System() { return World::Current().Get<SceneSystem>(); }

void NotInBuild(const std::string& what) {
    Log::Error("Scene '" + what +
               "' couldn't be loaded because it has not been added to the build settings or the "
               "AssetBundle has not been loaded.");
}
}  // namespace

void SceneManager::RegisterScene(std::string name, int buildIndex, Builder builder) {
    SceneRegistry::Add({std::move(name), buildIndex, std::move(builder)});
}

void SceneManager::ClearRegistryForTests() { SceneRegistry::Clear(); }
bool SceneManager::HasScene(std::string_view name) { return SceneRegistry::Find(name) != nullptr; }
int SceneManager::sceneCountInBuildSettings() { return SceneRegistry::Count(); }

std::string SceneManager::NameOfBuildIndex(int buildIndex) {
    const auto* e = SceneRegistry::Find(buildIndex);
    return e ? e->name : std::string();
}

void SceneManager::LoadScene(std::string_view name) {
    const auto* e = SceneRegistry::Find(name);
    if (!e) return NotInBuild(std::string(name));
    System().Request({e->name, e->buildIndex, nullptr});
}

void SceneManager::LoadScene(int buildIndex) {
    const auto* e = SceneRegistry::Find(buildIndex);
    if (!e) return NotInBuild("#" + std::to_string(buildIndex));
    System().Request({e->name, e->buildIndex, nullptr});
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    const auto* e = SceneRegistry::Find(name);
    if (!e) {
        NotInBuild(std::string(name));
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    System().Request({e->name, e->buildIndex, op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    const auto* e = SceneRegistry::Find(buildIndex);
    if (!e) {
        NotInBuild("#" + std::to_string(buildIndex));
        return nullptr;
    }
    return LoadSceneAsync(e->name);
}

Scene SceneManager::GetActiveScene() { return System().active; }

Event<const Scene&, LoadSceneMode>& SceneManager::sceneLoaded() { return System().sceneLoaded; }

}  // namespace engine
