// Base of everything that lives in a World (objects and components): gives each one a life token
// that weak references watch, and the static create/destroy operations the game calls by name.
#pragma once

#include <memory>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Object;
struct ObjectTemplate;

// Shared by an object and every Ref to it; target turns null when the object is destroyed.
struct LifeToken {
    Object* target = nullptr;
};

class Object {
public:
    Object();
    Object(const Object&);  // a copy is a new object with its own life
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    const std::shared_ptr<LifeToken>& lifeToken() const { return life; }

    // Builds a template's object tree; Awake and OnEnable run before this returns.
    static GameObject* Instantiate(const ObjectTemplate& source, Vec3 position, Quat rotation);
    static GameObject* Instantiate(const ObjectTemplate& source);
    // Clones a live tree with its current state; references inside the tree point to the clones.
    static GameObject* Instantiate(const GameObject& original);
    static GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation);
    // Takes effect at the end of the frame in which the delay (game time) runs out.
    static void Destroy(Object* target, float delay = 0.0f);
    static void DestroyImmediate(Object* target);
    static void DontDestroyOnLoad(Object* target);

private:
    std::shared_ptr<LifeToken> life;
};

}  // namespace engine
