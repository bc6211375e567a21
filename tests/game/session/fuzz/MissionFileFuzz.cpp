// Feeds arbitrary text to the mission-file reader; it must never crash, and what it reads must compose
// and read back to the same stations, flags and direction.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/session/MissionFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ringline::MissionConfig read = ringline::MissionFile::Parse(text, 1);
    if (read.StationList.size() != read.StationEnabled.size()) return 0;
    bool plain = true;
    for (std::int32_t station : read.StationList) plain = plain && station >= 0;
    if (!plain) return 0;
    const ringline::MissionConfig again =
        ringline::MissionFile::Parse(ringline::MissionFile::Compose(read), 1);
    if (again.StationList != read.StationList || again.StationEnabled != read.StationEnabled ||
        again.IsInverted != read.IsInverted) {
        std::abort();
    }
    return 0;
}
