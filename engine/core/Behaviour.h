// A component with an enabled flag that the engine calls every frame and physics step, and that can
// schedule its named operations and run routines. Game and service components derive from it.
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
struct Collision;

class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other), enabledSelf(other.enabledSelf) {}
    ~Behaviour() override = default;

    bool enabled() const { return enabledSelf; }
    // OnEnable/OnDisable follow when the object is active in the hierarchy.
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;
    bool started() const { return hasStarted; }
    Behaviour* AsBehaviour() override { return this; }

    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}

    // Scheduled named operations, counted in game time. They keep firing while the behaviour is
    // disabled or its object inactive and are dropped when the behaviour is destroyed.
    void Invoke(std::string_view operation, float delay);
    void InvokeRepeating(std::string_view operation, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(std::string_view operation);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view operation) const;

    // Runs the routine at once up to its first wait. Routines stop when the behaviour is destroyed
    // or its object is deactivated; disabling the behaviour alone does not stop them.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

private:
    friend class World;
    bool enabledSelf = true;
    bool hasStarted = false;
    int registryIndex = -1;
};

}  // namespace engine
