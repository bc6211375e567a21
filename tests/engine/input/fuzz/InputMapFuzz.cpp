// Any bytes given as an input map give a map or an error message, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/input/InputMap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto map = engine::InputMap::Parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!map && error.empty()) __builtin_trap();
    return 0;
}
