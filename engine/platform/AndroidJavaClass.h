// A reference to a Java class through the Android bridge, for its static fields and methods
// ("currentActivity" of the player class, Uri.fromParts). Throws if the class is unknown.
#pragma once

#include "engine/platform/AndroidJavaObject.h"

namespace engine {

class AndroidJavaClass : public AndroidJavaObject {
  public:
    explicit AndroidJavaClass(std::string className);
};

}  // namespace engine
