#include "engine/platform/services/ScreenRecorder.h"

namespace engine {

bool ScreenRecorder::StartRecording(bool) {
    return false;
}

std::string_view ScreenRecorder::UnavailableReason() {
    return "Screen recording is not available on this device";
}

}  // namespace engine
