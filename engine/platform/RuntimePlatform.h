// The platforms a build can run on. Application::platform holds the running one (set by the
// device profile); game code asks IsMobilePlatform() for the phone and tablet code paths.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class RuntimePlatform {
    LinuxPlayer,
    LinuxEditor,
    WindowsPlayer,
    WindowsEditor,
    OSXPlayer,
    OSXEditor,
    WebGLPlayer,
    Android,
    IPhonePlayer,
    TizenPlayer,
    BlackBerryPlayer,
    WP8Player,
    WSAPlayerX86,
    WSAPlayerX64,
    WSAPlayerARM,
};

std::string_view PlatformName(RuntimePlatform platform);
std::optional<RuntimePlatform> PlatformFromName(std::string_view name);
// Phones and tablets: Android, iPhone, Tizen, BlackBerry, Windows Phone 8.
bool IsMobilePlatform(RuntimePlatform platform);
// The desktop player of the machine this program was built for.
constexpr RuntimePlatform HostPlatform() {
#if defined(__APPLE__)
    return RuntimePlatform::OSXPlayer;
#elif defined(_WIN32)
    return RuntimePlatform::WindowsPlayer;
#elif defined(__EMSCRIPTEN__)
    return RuntimePlatform::WebGLPlayer;
#else
    return RuntimePlatform::LinuxPlayer;
#endif
}

}  // namespace engine
