// Feeds arbitrary bytes to the preference file decoder; whatever it accepts must encode back to
// the same number of bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/prefs/PreferenceCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::PreferenceMap values;
    std::string error;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!engine::PreferenceCodec::Decode(bytes, values, error)) return 0;
    std::string again;
    if (!engine::PreferenceCodec::Encode(values, again, error) || again.size() != size) std::abort();
    return 0;
}
