#include "services/recording/VaroRecGamePlayButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "services/core/VaroTools.h"
#include "services/recording/VaroRecGamePlay.h"
#include "services/social/VaroSocial.h"

namespace ringline {
namespace {

bool RecordingAvailable() {
    VaroRecGamePlay* recording = VaroTools::RecordGameplay();
    return recording && recording->RecordingAvailable();
}

}  // namespace

void VaroRecGamePlayButton::OnEnable() {
    VaroSocial* social = VaroTools::Social();
    if (!social) return;
    UpdateButtonState(RecordingAvailable());
    // The fallback has disabled this component: a handler added now would outlive it.
    if (!isLive()) return;
    subscribedSocial = social;
    identityHandle = social->onUpdatedSocialInformation.Add(
        [this](auto&&...) { UpdateButtonState(RecordingAvailable()); });
}

void VaroRecGamePlayButton::OnDisable() {
    if (subscribedSocial) subscribedSocial->onUpdatedSocialInformation.Remove(identityHandle);
    subscribedSocial = nullptr;
    identityHandle = {};
    if (auto* button = GetComponent<engine::Button>()) button->onClick.RemoveAllListeners();
}

void VaroRecGamePlayButton::UpdateButtonState(bool available) {
    auto* button = GetComponent<engine::Button>();
    if (available) {
        if (button) button->onClick.AddListener([this] { StartRecording(); });
        return;
    }
    if (ifRecodingNotSupported == ButtonStyle::DISABLE_BUTTON) {
        if (button) button->SetInteractable(false);
    } else {
        gameObject().SetActive(false);
    }
    SetEnabled(false);
}

void VaroRecGamePlayButton::StartRecording() {
    VaroRecGamePlay* recording = VaroTools::RecordGameplay();
    if (!recording) return;
    recording->ShowRecGamePlay(cameraPosition);
    recording->StartRecording();
}

}  // namespace ringline
