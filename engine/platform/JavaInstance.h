// A Java object as the Android stand-in holds it: its class, an id for logs, and the state its
// class's methods keep (fields, or a native record such as an intent's action and flags).
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/platform/JavaValue.h"

namespace engine {

struct JavaInstance : std::enable_shared_from_this<JavaInstance> {
    int id = 0;
    std::string className;
    std::map<std::string, JavaValue, std::less<>> fields;
    std::any native;
};

}  // namespace engine
