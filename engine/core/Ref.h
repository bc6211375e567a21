// Weak reference to an object or component: tests false once its target is destroyed.
// Fields that point at other scene objects are Refs, so no pointer outlives its target.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class RefBase;

// While a tree is being cloned, Refs copied inside it are collected so they can be pointed at the clones.
class CloneContext {
public:
    static bool Active();
    static void Register(RefBase* ref);
    static std::vector<RefBase*>* current;
};

class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* target) : token(target ? target->lifeToken() : nullptr) {}
    RefBase(const RefBase& other) : token(other.token) {
        if (CloneContext::current) CloneContext::Register(this);
    }
    RefBase& operator=(const RefBase& other) {
        token = other.token;
        return *this;
    }
    RefBase(RefBase&&) noexcept = default;
    RefBase& operator=(RefBase&&) noexcept = default;

    Object* object() const { return token ? token->target : nullptr; }
    void Retarget(const Object* target) { token = target ? target->lifeToken() : nullptr; }
    void Reset() { token.reset(); }

private:
    std::shared_ptr<LifeToken> token;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : RefBase(target) {}
    Ref(T& target) : RefBase(&target) {}

    T* get() const { return static_cast<T*>(object()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    Ref& operator=(T* target) {
        Retarget(target);
        return *this;
    }
};

}  // namespace engine
