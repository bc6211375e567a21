#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

namespace engine {

Transform& Component::transform() const { return owner->transform(); }
const std::string& Component::name() const { return owner->name; }
const std::string& Component::tag() const { return owner->tag; }
bool Component::CompareTag(std::string_view t) const { return owner->tag == t; }

bool Component::SendMessage(std::string_view operation, const MessageArg& arg) const {
    return owner->SendMessage(operation, arg);
}

}  // namespace engine
