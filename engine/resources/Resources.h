// Shipped data and object templates by resource path ("Convoy/CONVOY_LS08", "Missions/LS08/0").
// Templates are registered by content code; text and bytes come from the resources folder;
// typed resources (materials, clips) are made by loaders and cached until nothing uses them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/ObjectTemplate.h"

namespace engine {

class GameObject;

class Resources {
public:
    static void RegisterTemplate(std::string path, std::function<GameObject*()> build);
    static bool HasTemplate(std::string_view path);
    // nullptr when no template has that path.
    static const ObjectTemplate* LoadTemplate(std::string_view path);

    // The folder text and byte resources are read from: $RINGLINE_RESOURCES, else the source tree's.
    static std::filesystem::path Root();
    static void SetRoot(std::filesystem::path root);
    // resources/<path> with the first of the extensions .txt, .bytes, .json, (none) that exists.
    // Paths that leave the folder ("..", absolute) are refused with an error.
    static std::optional<std::string> LoadText(std::string_view path);
    static std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view path);

    template <class T>
    static void RegisterLoader(std::function<std::shared_ptr<T>(std::string_view path)> loader) {
        Loaders()[typeid(T)] = [loader](std::string_view p) -> std::shared_ptr<void> { return loader(p); };
    }
    // Cached: the same path gives the same shared instance while anything holds it.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        auto key = std::make_pair(std::type_index(typeid(T)), std::string(path));
        auto& cache = Cache();
        if (auto it = cache.find(key); it != cache.end()) return std::static_pointer_cast<T>(it->second);
        auto lit = Loaders().find(typeid(T));
        if (lit == Loaders().end()) return nullptr;
        std::shared_ptr<void> made = lit->second(path);
        if (!made) return nullptr;
        cache[key] = made;
        return std::static_pointer_cast<T>(made);
    }

    // Drops cached resources that nothing outside the cache holds; returns how many.
    static int UnloadUnused();
    static std::size_t CachedCount() { return Cache().size(); }
    // Runs the registered collection hooks (caches, pools); counts the calls.
    static void CollectGarbage();
    static int garbageCollections() { return gcCount; }
    static Event<>& garbageCollected();

    // Tests start from a clean registry.
    static void ClearForTests();

private:
    static std::optional<std::filesystem::path> Resolve(std::string_view path);
    using Loader = std::function<std::shared_ptr<void>(std::string_view)>;
    static std::map<std::type_index, Loader>& Loaders();
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>>& Cache();
    static inline int gcCount = 0;
};

}  // namespace engine
