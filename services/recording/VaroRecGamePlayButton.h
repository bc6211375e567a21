// A record button that adapts itself to the device: with recording available a click starts one,
// otherwise it hides itself or greys itself out. Sits on a UI button; it asks again whenever the social
// service announces the player's identity.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "services/recording/ButtonStyle.h"
#include "services/recording/VaroRecGamePlayPosition.h"

namespace ringline {

class VaroSocial;

class VaroRecGamePlayButton : public engine::Behaviour {
    RINGLINE_COMPONENT(VaroRecGamePlayButton)

  public:
    // Where the overlay should appear when this button starts a recording.
    VaroRecGamePlayPosition cameraPosition = VaroRecGamePlayPosition::TOP_LEFT;
    ButtonStyle ifRecodingNotSupported = ButtonStyle::HIDE_BUTTON;

    VaroRecGamePlayButton() = default;
    VaroRecGamePlayButton(const VaroRecGamePlayButton& other)
        : Behaviour(other),
          cameraPosition(other.cameraPosition),
          ifRecodingNotSupported(other.ifRecodingNotSupported) {}

    // Available: a click shows the overlay and starts a recording. Unavailable: the fallback style is
    // applied and this component disables itself.
    void UpdateButtonState(bool available);

    void OnEnable() override;
    void OnDisable() override;

  private:
    void StartRecording();

    // The service subscribed to, so the handler leaves the same one even if the root has gone.
    engine::Ref<VaroSocial> subscribedSocial;
    engine::EventHandle identityHandle;
};

}  // namespace ringline
