#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

void Behaviour::SetEnabled(bool value) {
    if (enabledSelf == value) return;
    enabledSelf = value;
    if (owner) World::Current().EnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const { return enabledSelf && owner && owner->activeInHierarchy(); }

void Behaviour::Invoke(std::string_view operation, float delay) {
    World::Current().invokes().Add(this, operation, Time::time + std::max(0.0f, delay), -1.0f);
}

void Behaviour::InvokeRepeating(std::string_view operation, float delay, float rate) {
    if (!(rate > 0.0f)) {
        Log::Error(std::string("InvokeRepeating of ") + TypeName() + "." + std::string(operation) +
                   " needs a repeat rate above 0");
        return;
    }
    World::Current().invokes().Add(this, operation, Time::time + std::max(0.0f, delay), rate);
}

void Behaviour::CancelInvoke() { World::Current().invokes().Cancel(this); }
void Behaviour::CancelInvoke(std::string_view operation) { World::Current().invokes().Cancel(this, operation); }
bool Behaviour::IsInvoking() const { return World::Current().invokes().IsInvoking(this); }
bool Behaviour::IsInvoking(std::string_view operation) const {
    return World::Current().invokes().IsInvoking(this, operation);
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    if (!owner || !owner->activeInHierarchy() || isBeingDestroyed()) {
        Log::Error(std::string("Coroutine couldn't be started because the game object '") +
                   (owner ? owner->name : std::string("?")) + "' is inactive!");
        return {};
    }
    return World::Current().routines().Start(this, routine.Release());
}

void Behaviour::StopCoroutine(RoutineHandle handle) { World::Current().routines().Stop(handle); }
void Behaviour::StopAllCoroutines() { World::Current().routines().StopOwner(this); }

}  // namespace engine
