// Screenshots: the last finished frame of the render system as a PNG file or as pixels.
// Called by the app's --screenshot option, screenshot components and tests.
#pragma once

#include <optional>
#include <string>

#include "engine/render/PixelImage.h"

namespace engine {

class ScreenCapture {
  public:
    // Writes the last finished frame now. False, with a logged error, without a GL back end, before the
    // first frame, or when the file cannot be written.
    static bool Save(const std::string& path);
    // Writes this frame once it is drawn; outside a frame step, the last finished frame at once.
    static void SaveAtEndOfFrame(const std::string& path);
    // The last finished frame, opaque; nothing without a GL back end or before the first frame.
    static std::optional<PixelImage> Capture();
    static bool WritePng(const PixelImage& image, const std::string& path);
};

}  // namespace engine
