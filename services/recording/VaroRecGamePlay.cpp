#include "services/recording/VaroRecGamePlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/services/ScreenRecorder.h"
#include "services/ads/VaroAds.h"
#include "services/core/VaroTools.h"

namespace ringline {

void VaroRecGamePlay::AwakeCustom() {
    for (auto* object : {&recGamePlayCanvas, &stopButtonFaceCam, &stopButtonScreenOnly})
        if (*object) (*object)->SetActive(false);
}

bool VaroRecGamePlay::RecordingAvailable() const {
    return engine::ScreenRecorder::IsAvailable();
}

bool VaroRecGamePlay::IsRecording() const {
    return engine::ScreenRecorder::IsRecording();
}

bool VaroRecGamePlay::ShowCamPreview() const {
    return engine::ScreenRecorder::ShowFaceCameraPreview();
}

// The overlay belongs to a running recording, which the device never grants.
void VaroRecGamePlay::ShowRecGamePlay(VaroRecGamePlayPosition) {}

void VaroRecGamePlay::StartRecording() {
    engine::ScreenRecorder::StartRecording(false);
}

void VaroRecGamePlay::StopRecording() {
    engine::ScreenRecorder::StopRecording();
    if (VaroAds* ads = VaroTools::Ads()) ads->ShowBanner();
}

void VaroRecGamePlay::Update() {
    count += engine::Time::deltaTime;
}

}  // namespace ringline
