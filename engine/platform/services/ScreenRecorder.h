// Stand-in for the device's screen recorder: this system has none, so it reports unavailable,
// never records and refuses to start. The gameplay-recording service asks it.
#pragma once

#include <string_view>

namespace engine {

class ScreenRecorder {
  public:
    static bool IsAvailable() { return false; }
    static bool IsRecording() { return false; }
    // false: nothing is recorded; UnavailableReason() says why.
    static bool StartRecording(bool withFaceCamera);
    static void StopRecording() {}
    static bool ShowFaceCameraPreview() { return false; }
    static std::string_view UnavailableReason();
};

}  // namespace engine
