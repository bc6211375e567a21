// A template is code that builds an object tree; Resources registers them by path and
// Object::Instantiate runs them. The builder returns the root it made.
#pragma once

#include <functional>
#include <string>

namespace engine {

class GameObject;

struct ObjectTemplate {
    std::string path;
    std::function<GameObject*()> build;
};

}  // namespace engine
