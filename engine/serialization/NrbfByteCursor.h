// Bounds-checked little-endian reading over a byte span for NrbfReader. Every read first checks the
// bytes left and throws NrbfFormatError naming the offset and what was being read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class NrbfByteCursor {
  public:
    explicit NrbfByteCursor(std::span<const std::uint8_t> bytes) : bytes(bytes) {}

    std::size_t Offset() const { return offset; }
    std::size_t Remaining() const { return bytes.size() - offset; }

    // Throws unless count bytes are left.
    void Require(std::size_t count, std::string_view what) const;
    [[noreturn]] void Fail(std::size_t at, const std::string& message) const;

    std::uint8_t U8(std::string_view what);
    std::uint16_t U16(std::string_view what);
    std::uint32_t U32(std::string_view what);
    std::uint64_t U64(std::string_view what);
    std::int32_t I32(std::string_view what) { return static_cast<std::int32_t>(U32(what)); }

    // A string preceded by its byte length as a 7-bit varint of at most 5 bytes.
    std::string LengthPrefixedString(std::string_view what);
    // One UTF-8 encoded character of the basic multilingual plane (a .NET Char).
    char16_t Utf8Char(std::string_view what);

  private:
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
};

}  // namespace engine
