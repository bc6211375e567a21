// Process-wide list of the scenes the build knows, by name and build index.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneRegistry {
public:
    struct Entry {
        std::string name;
        int buildIndex;
        std::function<void()> builder;
    };
    static void Add(Entry e);
    static const Entry* Find(std::string_view name);
    static const Entry* Find(int buildIndex);
    static int Count();
    static void Clear();

private:
    static std::vector<Entry>& Entries();
};

}  // namespace engine
