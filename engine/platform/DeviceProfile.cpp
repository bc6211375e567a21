#include "engine/platform/DeviceProfile.h"

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/BrowserDevice.h"
#include "engine/platform/Screen.h"

namespace engine {
namespace {

DeviceProfile Phone() {
    DeviceProfile p;
    p.name = "phone";
    p.platform = RuntimePlatform::Android;
    p.deviceType = DeviceType::Handheld;
    p.deviceModel = "Ringline Phone";
    p.operatingSystem = "Android OS 11 / API-30";
    // A 6.4-inch phone held in landscape.
    p.screenWidth = 2340;
    p.screenHeight = 1080;
    p.screenDpi = 401.0f;
    p.fullScreen = true;
    p.systemMemorySize = 3800;
    p.graphicsMemorySize = 512;
    p.processorCount = 8;
    return p;
}

DeviceProfile Tablet() {
    DeviceProfile p;
    p.name = "tablet";
    p.platform = RuntimePlatform::Android;
    p.deviceType = DeviceType::Handheld;
    p.deviceModel = "Ringline Tablet";
    p.operatingSystem = "Android OS 10 / API-29";
    // A 9.7-inch 4:3 tablet in landscape.
    p.screenWidth = 2048;
    p.screenHeight = 1536;
    p.screenDpi = 264.0f;
    p.fullScreen = true;
    p.systemMemorySize = 2800;
    p.graphicsMemorySize = 512;
    p.processorCount = 4;
    // In the browser itself, what the browser reports.
    BrowserDevice::Fill(p);
    return p;
}

DeviceProfile Desktop() {
    DeviceProfile p;
    p.name = "desktop";
    p.platform = HostPlatform();
    p.deviceType = DeviceType::Desktop;
    p.deviceModel = "PC";
    p.operatingSystem = SystemInfo::HostOperatingSystem();
    p.screenWidth = 1280;
    p.screenHeight = 720;
    p.screenDpi = 96.0f;
    p.systemMemorySize = SystemInfo::HostMemoryMegabytes();
    p.graphicsMemorySize = SystemInfo::DEFAULT_GRAPHICS_MEMORY;
    p.processorCount = SystemInfo::HostProcessorCount();
    return p;
}

DeviceProfile Web() {
    DeviceProfile p;
    p.name = "web";
    p.platform = RuntimePlatform::WebGLPlayer;
    p.deviceType = DeviceType::Desktop;
    p.deviceModel = "Browser";
    p.operatingSystem = "Web";
    p.screenWidth = 1280;
    p.screenHeight = 720;
    p.screenDpi = 96.0f;
    // Browsers do not tell; these are what a mid-range machine's browser tab gets.
    p.systemMemorySize = 2048;
    p.graphicsMemorySize = 512;
    p.processorCount = 4;
    return p;
}

bool ParseInt(std::string_view s, int& out) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

bool ParseFloat(std::string_view s, float& out) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::fixed);
    return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

const std::vector<std::string>& DeviceProfile::Names() {
    static const std::vector<std::string> names{"phone", "tablet", "desktop", "web"};
    return names;
}

std::optional<DeviceProfile> DeviceProfile::FromName(std::string_view profileName) {
    if (profileName == "phone") return Phone();
    if (profileName == "tablet") return Tablet();
    if (profileName == "desktop") return Desktop();
    if (profileName == "web") return Web();
    Log::Error("Unknown device profile '" + std::string(profileName) + "' (phone, tablet, desktop or web)");
    return std::nullopt;
}

std::optional<ScreenSize> DeviceProfile::ParseScreen(std::string_view text, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<ScreenSize> {
        if (error) *error = "screen '" + std::string(text) + "': " + why;
        return std::nullopt;
    };
    const auto x = text.find('x');
    if (x == std::string_view::npos) return fail("expected WxH or WxH@DPI");
    const auto at = text.find('@', x);
    ScreenSize screen;
    const std::string_view w = text.substr(0, x);
    const std::string_view h =
        text.substr(x + 1, at == std::string_view::npos ? std::string_view::npos : at - x - 1);
    if (!ParseInt(w, screen.width) || !ParseInt(h, screen.height))
        return fail("width and height must be whole numbers");
    if (screen.width < 1 || screen.height < 1 || screen.width > MAX_SCREEN_SIDE ||
        screen.height > MAX_SCREEN_SIDE)
        return fail("width and height must be 1.." + std::to_string(MAX_SCREEN_SIDE));
    if (at != std::string_view::npos) {
        float dpi = 0;
        if (!ParseFloat(text.substr(at + 1), dpi)) return fail("density after '@' must be a number");
        if (!std::isfinite(dpi) || dpi <= 0.0f || dpi > MAX_DPI)
            return fail("density must be above 0 and at most 2000");
        screen.dpi = dpi;
    }
    return screen;
}

bool DeviceProfile::OverrideScreen(std::string_view text) {
    std::string error;
    auto screen = ParseScreen(text, &error);
    if (!screen) {
        Log::Error("Device profile " + name + ": " + error);
        return false;
    }
    screenWidth = screen->width;
    screenHeight = screen->height;
    if (screen->dpi) screenDpi = *screen->dpi;
    return true;
}

void DeviceProfile::Apply() const {
    Application::platform = platform;
    Screen::width = screenWidth;
    Screen::height = screenHeight;
    Screen::dpi = screenDpi;
    Screen::fullScreen = fullScreen;
    SystemInfo::systemMemorySize = systemMemorySize;
    SystemInfo::graphicsMemorySize = graphicsMemorySize;
    SystemInfo::processorCount = processorCount;
    SystemInfo::deviceModel = deviceModel;
    SystemInfo::operatingSystem = operatingSystem;
    SystemInfo::deviceType = deviceType;
}

}  // namespace engine
