// Scenes registered by name and build index with a builder; loads replace the loaded scene at the end
// of the frame, keeping objects marked DontDestroyOnLoad. Each finished load logs "Scene loaded: <name>".
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"
#include "engine/scenes/Scene.h"

namespace engine {

class SceneManager {
public:
    using Builder = std::function<void()>;
    // Frames an asynchronous load takes to reach 0.9 before it may activate.
    static constexpr int ASYNC_LOAD_FRAMES = 4;

    static void RegisterScene(std::string name, int buildIndex, Builder builder);
    static void ClearRegistryForTests();
    static bool HasScene(std::string_view name);
    static int sceneCountInBuildSettings();
    static std::string NameOfBuildIndex(int buildIndex);

    static void LoadScene(std::string_view name);
    static void LoadScene(int buildIndex);
    // nullptr (and an error) for a scene that is not registered.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    static Scene GetActiveScene();
    static Event<const Scene&, LoadSceneMode>& sceneLoaded();
};

}  // namespace engine
