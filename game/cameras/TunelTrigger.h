// A tunnel's trigger volume: while the locomotive is inside, the near outside views give way to a view
// close behind the pivot and the sun is off; leaving brings back the view recorded at the entry.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Light;
}

namespace ringline {

class TunelTrigger : public engine::Behaviour {
    RINGLINE_COMPONENT(TunelTrigger)
  public:
    static inline int lastCameraIndex = 0;
    engine::Ref<engine::Light> directionalLight;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Front, cab and far views see nothing wrong in a tunnel and are left alone.
    static bool KeepsViewInTunnel(int view) { return view == 1 || view == 3 || view == 4; }
};

}  // namespace ringline
