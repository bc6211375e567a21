#include "engine/platform/SystemInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

namespace engine {

int SystemInfo::HostMemoryMegabytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 1;
    const long long mb = static_cast<long long>(pages) * pageSize / (1024 * 1024);
    return static_cast<int>(std::clamp<long long>(mb, 1, 1 << 30));
}

int SystemInfo::HostProcessorCount() {
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

std::string SystemInfo::HostOperatingSystem() {
    utsname u{};
    if (uname(&u) != 0) return "Unknown";
    return std::string(u.sysname) + " " + u.release;
}

int SystemInfo::systemMemorySize = SystemInfo::HostMemoryMegabytes();
int SystemInfo::graphicsMemorySize = SystemInfo::DEFAULT_GRAPHICS_MEMORY;
int SystemInfo::processorCount = SystemInfo::HostProcessorCount();
std::string SystemInfo::deviceModel = "PC";
std::string SystemInfo::operatingSystem = SystemInfo::HostOperatingSystem();
std::string SystemInfo::graphicsDeviceName = "";
DeviceType SystemInfo::deviceType = DeviceType::Desktop;

}  // namespace engine
