#include "engine/platform/RuntimePlatform.h"

#include <array>
#include <utility>

namespace engine {
namespace {

constexpr std::array<std::pair<RuntimePlatform, std::string_view>, 15> NAMES{{
    {RuntimePlatform::LinuxPlayer, "LinuxPlayer"},
    {RuntimePlatform::LinuxEditor, "LinuxEditor"},
    {RuntimePlatform::WindowsPlayer, "WindowsPlayer"},
    {RuntimePlatform::WindowsEditor, "WindowsEditor"},
    {RuntimePlatform::OSXPlayer, "OSXPlayer"},
    {RuntimePlatform::OSXEditor, "OSXEditor"},
    {RuntimePlatform::WebGLPlayer, "WebGLPlayer"},
    {RuntimePlatform::Android, "Android"},
    {RuntimePlatform::IPhonePlayer, "IPhonePlayer"},
    {RuntimePlatform::TizenPlayer, "TizenPlayer"},
    {RuntimePlatform::BlackBerryPlayer, "BlackBerryPlayer"},
    {RuntimePlatform::WP8Player, "WP8Player"},
    {RuntimePlatform::WSAPlayerX86, "WSAPlayerX86"},
    {RuntimePlatform::WSAPlayerX64, "WSAPlayerX64"},
    {RuntimePlatform::WSAPlayerARM, "WSAPlayerARM"},
}};

}  // namespace

std::string_view PlatformName(RuntimePlatform platform) {
    for (const auto& [p, name] : NAMES)
        if (p == platform) return name;
    return "Unknown";
}

std::optional<RuntimePlatform> PlatformFromName(std::string_view name) {
    for (const auto& [p, n] : NAMES)
        if (n == name) return p;
    return std::nullopt;
}

bool IsMobilePlatform(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::Android:
        case RuntimePlatform::IPhonePlayer:
        case RuntimePlatform::TizenPlayer:
        case RuntimePlatform::BlackBerryPlayer:
        case RuntimePlatform::WP8Player:
            return true;
        default:
            return false;
    }
}

}  // namespace engine
