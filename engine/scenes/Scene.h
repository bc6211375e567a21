// A loaded scene as the game sees it: its name and build index.
#pragma once

#include <string>

namespace engine {

enum class LoadSceneMode { Single, Additive };

struct Scene {
    std::string name;
    int buildIndex = -1;
    int handle = 0;
    bool IsValid() const { return handle != 0; }
};

}  // namespace engine
