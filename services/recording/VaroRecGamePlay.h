// The gameplay-recording service on the service root. The device's recorder is never available here:
// the queries answer false and starting does nothing. At start it hides its overlay and stop buttons;
// stopping brings the banner advert back. The root calls AwakeCustom; record buttons and the test scene
// call the rest.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "services/recording/VaroRecGamePlayPosition.h"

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

    bool RecordingAvailable() const;
    bool IsRecording() const;
    bool ShowCamPreview() const;
    // Both ask the device's recorder, which refuses: nothing is shown or recorded.
    void ShowRecGamePlay(VaroRecGamePlayPosition position);
    void StartRecording();
    // Shows the banner advert again, whether or not a recording ran.
    void StopRecording();

    void Update() override;
};

}  // namespace ringline
