// The gameplay-recording service on the service root. Recording is never available here; at start it
// hides its overlay and stop buttons. The root calls AwakeCustom; the overlay comes from the root's template.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace ringline {

class VaroRecGamePlay : public engine::Behaviour {
    RINGLINE_COMPONENT(VaroRecGamePlay)

  public:
    engine::Ref<engine::GameObject> recGamePlayCanvas;
    engine::Ref<engine::GameObject> imageBlinkFaceCam;
    engine::Ref<engine::GameObject> imageBlinkScreenOnly;
    engine::Ref<engine::GameObject> stopButtonFaceCam;
    engine::Ref<engine::GameObject> stopButtonScreenOnly;
    // Running time in seconds.
    float count = 0.0f;

    VaroRecGamePlay() = default;
    VaroRecGamePlay(const VaroRecGamePlay& other)
        : Behaviour(other),
          recGamePlayCanvas(other.recGamePlayCanvas),
          imageBlinkFaceCam(other.imageBlinkFaceCam),
          imageBlinkScreenOnly(other.imageBlinkScreenOnly),
          stopButtonFaceCam(other.stopButtonFaceCam),
          stopButtonScreenOnly(other.stopButtonScreenOnly) {}

    // Start-up: hides the overlay and both stop buttons.
    void AwakeCustom();
    void Update() override;
};

}  // namespace ringline
