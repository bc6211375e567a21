#include "engine/ui/OperationBinding.h"

#include <exception>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

OperationBinding OperationBinding::ToComponent(Component* target, std::string operation,
                                               MessageArg argument) {
    OperationBinding b;
    b.component = target;
    b.operation = std::move(operation);
    b.argument = std::move(argument);
    return b;
}

OperationBinding OperationBinding::ToObject(GameObject* target, std::string operation, MessageArg argument) {
    OperationBinding b;
    b.object = target;
    b.operation = std::move(operation);
    b.argument = std::move(argument);
    return b;
}

void OperationBinding::Invoke(const MessageArg& eventValue) const {
    const MessageArg& arg = passEventValue ? eventValue : argument;
    if (object) {
        object->SendMessage(operation, arg, true);
        return;
    }
    if (!component) {
        Log::Error("UI binding " + operation + ": its target no longer exists");
        return;
    }
    const OperationEntry* op = component->Operations().Find(operation);
    if (!op) {
        Log::Error(std::string("UI binding: ") + component->TypeName() + " has no operation " + operation +
                   " (object '" + component->gameObject().name + "')");
        return;
    }
    try {
        op->call(*component, arg);
    } catch (const std::exception& e) {
        Log::Exception(e);
    }
}

}  // namespace engine
