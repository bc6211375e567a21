// The preference file's byte layout: a versioned header, length-prefixed records and a checksum.
// PreferenceStore encodes on every save and decodes on open; the decoder treats its input as hostile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using PreferenceValue = std::variant<std::int32_t, float, std::string>;
using PreferenceMap = std::map<std::string, PreferenceValue, std::less<>>;

class PreferenceCodec {
  public:
    static constexpr std::uint32_t VERSION = 1;
    static constexpr std::size_t HEADER_BYTES = 24;
    static constexpr std::size_t TRAILER_BYTES = 8;
    // Far above any real set of preferences; bounds what a load may allocate.
    static constexpr std::size_t MAX_FILE_BYTES = std::size_t{64} << 20;

    // Fails (with a reason) only when the result would exceed MAX_FILE_BYTES.
    static bool Encode(const PreferenceMap& values, std::string& out, std::string& error);
    // On failure `out` is left empty and `error` holds a short reason such as "bad checksum".
    static bool Decode(std::string_view bytes, PreferenceMap& out, std::string& error);
    // FNV-1a 64 over everything before the trailer.
    static std::uint64_t Checksum(std::string_view bytes);
};

}  // namespace engine
