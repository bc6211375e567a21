#include "engine/platform/AndroidJavaClass.h"

namespace engine {

AndroidJavaClass::AndroidJavaClass(std::string className)
    : AndroidJavaObject(ClassTag{}, std::move(className)) {}

}  // namespace engine
