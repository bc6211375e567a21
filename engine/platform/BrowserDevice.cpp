#include "engine/platform/BrowserDevice.h"

#include "engine/platform/DeviceProfile.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include <algorithm>

EM_JS(double, ringline_device_pixel_ratio, (), { return window.devicePixelRatio || 1; });
EM_JS(int, ringline_window_width, (), { return window.innerWidth || 0; });
EM_JS(int, ringline_window_height, (), { return window.innerHeight || 0; });
// A touch screen as the main pointer: phones and tablets, not a laptop that also has one.
EM_JS(int, ringline_is_touch_device, (), {
    return (navigator.maxTouchPoints > 0 && window.matchMedia && window.matchMedia("(pointer: coarse)").matches) ? 1 : 0;
});
EM_JS(int, ringline_processor_count, (), { return navigator.hardwareConcurrency || 0; });
EM_JS(int, ringline_memory_megabytes, (), { return navigator.deviceMemory ? Math.round(navigator.deviceMemory * 1024) : 0; });
#endif

namespace engine {

void BrowserDevice::Fill(DeviceProfile& profile) {
#ifdef __EMSCRIPTEN__
    const float ratio = std::clamp(static_cast<float>(ringline_device_pixel_ratio()), 0.5f, MAX_PIXEL_RATIO);
    const int w = ringline_window_width();
    const int h = ringline_window_height();
    if (w > 0 && h > 0) {
        profile.screenWidth = std::clamp(static_cast<int>(w * ratio + 0.5f), 1, DeviceProfile::MAX_SCREEN_SIDE);
        profile.screenHeight = std::clamp(static_cast<int>(h * ratio + 0.5f), 1, DeviceProfile::MAX_SCREEN_SIDE);
    }
    profile.screenDpi = 96.0f * ratio;
    if (ringline_is_touch_device()) {
        profile.deviceType = DeviceType::Handheld;
        profile.deviceModel = "Browser (touch)";
    }
    if (const int cpus = ringline_processor_count(); cpus > 0) profile.processorCount = cpus;
    if (const int mb = ringline_memory_megabytes(); mb > 0) profile.systemMemorySize = mb;
#else
    (void)profile;
#endif
}

}  // namespace engine
