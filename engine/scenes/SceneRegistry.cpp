#include "engine/scenes/SceneRegistry.h"

#include <string>

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

std::vector<SceneRegistry::Entry>& SceneRegistry::Entries() {
    static std::vector<Entry> entries;
    return entries;
}

void SceneRegistry::Add(Entry e) {
    auto& list = Entries();
    for (const Entry& x : list)
        if (x.buildIndex == e.buildIndex && x.name != e.name)
            Log::Error("SceneRegistry: build index " + std::to_string(e.buildIndex) + " held \"" + x.name +
                       "\"; \"" + e.name + "\" replaces it");
    std::erase_if(list, [&](const Entry& x) { return x.name == e.name || x.buildIndex == e.buildIndex; });
    list.push_back(std::move(e));
}

const SceneRegistry::Entry* SceneRegistry::Find(std::string_view name) {
    for (const auto& e : Entries())
        if (e.name == name) return &e;
    return nullptr;
}

const SceneRegistry::Entry* SceneRegistry::Find(int buildIndex) {
    for (const auto& e : Entries())
        if (e.buildIndex == buildIndex) return &e;
    return nullptr;
}

int SceneRegistry::Count() { return static_cast<int>(Entries().size()); }
void SceneRegistry::Clear() { Entries().clear(); }

}  // namespace engine
