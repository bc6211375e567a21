// What the browser says about the device the page runs on, for the web device profile: the window's
// size in device pixels, the pixel ratio as a density, touch, processor count and memory where the
// browser tells them. Only the web build asks; elsewhere Fill leaves the profile as it is.
#pragma once

namespace engine {

class DeviceProfile;

class BrowserDevice {
public:
    // Pixel ratios above this are drawn at this ratio: sharper costs fill rate a phone does not have.
    static constexpr float MAX_PIXEL_RATIO = 2.0f;
    static void Fill(DeviceProfile& profile);
};

}  // namespace engine
