// A stored call of a named operation, as templates bind buttons, sliders and event triggers: either
// on one component, or sent to every component of an object that has the operation (like a message).
#pragma once

#include <string>

#include "engine/core/Operations.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
class GameObject;

class OperationBinding {
  public:
    OperationBinding() = default;
    static OperationBinding ToComponent(Component* target, std::string operation, MessageArg argument = {});
    static OperationBinding ToObject(GameObject* target, std::string operation, MessageArg argument = {});

    Ref<Component> component;
    Ref<GameObject> object;
    std::string operation;
    MessageArg argument;
    // The event's own value (a slider's value) is passed instead of the fixed argument.
    bool passEventValue = false;

    // Logs an error when the target is gone or has no such operation; exceptions are logged too.
    void Invoke(const MessageArg& eventValue = {}) const;
};

}  // namespace engine
