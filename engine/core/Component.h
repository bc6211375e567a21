// A part of a GameObject. Every component class declares RINGLINE_COMPONENT(Class) so the engine can
// clone it (copying its fields) and name it in log lines.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Operations.h"

namespace engine {

class Behaviour;
class GameObject;
class Transform;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other) : Object(other) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Calls the named operation on every component of this component's object.
    bool SendMessage(std::string_view operation, const MessageArg& arg = {}) const;

    virtual const char* TypeName() const = 0;
    virtual std::unique_ptr<Component> CloneComponent() const = 0;
    virtual const OperationTable& Operations() const { return OperationTable::Empty(); }
    virtual Behaviour* AsBehaviour() { return nullptr; }

    // Called by the engine. A plain component counts as always enabled: OnEnable when its object
    // becomes active in the hierarchy, OnDisable when it stops being so.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    bool isAwake() const { return awake; }
    // True between OnEnable and OnDisable.
    bool isLive() const { return live; }
    bool isBeingDestroyed() const { return destroying; }

private:
    friend class GameObject;
    friend class World;
    friend class Behaviour;
    GameObject* owner = nullptr;
    bool awake = false;
    bool live = false;
    bool destroying = false;
};

}  // namespace engine

#define RINGLINE_COMPONENT(Class)                                                     \
public:                                                                               \
    const char* TypeName() const override { return #Class; }                          \
    std::unique_ptr<::engine::Component> CloneComponent() const override {            \
        return std::make_unique<Class>(*this);                                        \
    }                                                                                 \
                                                                                      \
private:
