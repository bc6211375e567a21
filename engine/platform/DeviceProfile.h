// A device the game pretends to run on (phone, tablet, desktop, web): platform, screen, memory,
// processors. The app picks one from --device and --screen and applies it before the first scene.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/RuntimePlatform.h"
#include "engine/platform/SystemInfo.h"

namespace engine {

struct ScreenSize {
    int width = 0;
    int height = 0;
    std::optional<float> dpi;  // absent: keep the profile's density
};

class DeviceProfile {
  public:
    static constexpr int MAX_SCREEN_SIDE = 16384;
    static constexpr float MAX_DPI = 2000.0f;

    std::string name;
    RuntimePlatform platform = HostPlatform();
    DeviceType deviceType = DeviceType::Desktop;
    std::string deviceModel;
    std::string operatingSystem;
    int screenWidth = 1280;
    int screenHeight = 720;
    float screenDpi = 96.0f;
    bool fullScreen = false;
    int systemMemorySize = 0;  // megabytes
    int graphicsMemorySize = 0;
    int processorCount = 1;

    // "phone", "tablet", "desktop" or "web"; anything else logs an error naming the choices.
    static std::optional<DeviceProfile> FromName(std::string_view profileName);
    static const std::vector<std::string>& Names();

    // "WxH@DPI" or "WxH"; sides 1..16384, density above 0 and at most 2000.
    static std::optional<ScreenSize> ParseScreen(std::string_view text, std::string* error = nullptr);
    // Replaces the screen from --screen text; on bad text logs the reason and changes nothing.
    bool OverrideScreen(std::string_view text);

    // Writes platform, screen and system values into Application, Screen and SystemInfo.
    void Apply() const;
};

}  // namespace engine
