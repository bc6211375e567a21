// What the device reports about itself: memory, graphics memory, processors, model. Starts with
// this machine's values; a device profile overrides them. The loading screen's quality pick reads it.
#pragma once

#include <string>

namespace engine {

enum class DeviceType { Unknown, Handheld, Console, Desktop };

struct SystemInfo {
    // Megabytes.
    static int systemMemorySize;
    static int graphicsMemorySize;
    static int processorCount;
    static std::string deviceModel;
    static std::string operatingSystem;
    static std::string graphicsDeviceName;
    static DeviceType deviceType;

    // This machine: physical memory and online processors (at least 1 each).
    static int HostMemoryMegabytes();
    static int HostProcessorCount();
    static std::string HostOperatingSystem();
    // Shared-memory GPUs (and software GL) report no dedicated memory; this is what a desktop
    // profile assumes until the renderer knows better.
    static constexpr int DEFAULT_GRAPHICS_MEMORY = 1024;
};

}  // namespace engine
