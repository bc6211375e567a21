// The Android system classes the stand-in runtime knows: the engine's player and its activity,
// android.app.Activity, android.net.Uri, android.content.Intent, android.provider.Settings.
// AndroidBridge::Reset defines them.
#pragma once

namespace engine {

class AndroidSystemClasses {
  public:
    static void DefineAll();
};

}  // namespace engine
