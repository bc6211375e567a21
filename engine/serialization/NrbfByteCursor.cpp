#include "engine/serialization/NrbfByteCursor.h"

#include "engine/serialization/NrbfFormatError.h"

namespace engine {

void NrbfByteCursor::Require(std::size_t count, std::string_view what) const {
    if (count > Remaining()) {
        Fail(offset, "truncated " + std::string(what) + ": needs " + std::to_string(count) + " bytes, " +
                         std::to_string(Remaining()) + " left");
    }
}

void NrbfByteCursor::Fail(std::size_t at, const std::string& message) const {
    throw NrbfFormatError(at, message);
}

std::uint8_t NrbfByteCursor::U8(std::string_view what) {
    Require(1, what);
    return bytes[offset++];
}

std::uint16_t NrbfByteCursor::U16(std::string_view what) {
    Require(2, what);
    const auto value = static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
    offset += 2;
    return value;
}

std::uint32_t NrbfByteCursor::U32(std::string_view what) {
    Require(4, what);
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | bytes[offset + i];
    offset += 4;
    return value;
}

std::uint64_t NrbfByteCursor::U64(std::string_view what) {
    Require(8, what);
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = (value << 8) | bytes[offset + i];
    offset += 8;
    return value;
}

std::string NrbfByteCursor::LengthPrefixedString(std::string_view what) {
    const std::size_t start = offset;
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
        const std::uint8_t byte = U8(what);
        if (i == 4) {
            // The fifth byte carries only the top three bits of a 31-bit length.
            if (byte > 0x07) Fail(start, "bad length varint of " + std::string(what));
            length |= static_cast<std::uint32_t>(byte) << 28;
            break;
        }
        length |= static_cast<std::uint32_t>(byte & 0x7F) << (7 * i);
        if ((byte & 0x80) == 0) break;
    }
    if (length > Remaining()) {
        Fail(start, std::string(what) + " length " + std::to_string(length) + " runs past the end (" +
                        std::to_string(Remaining()) + " bytes left)");
    }
    std::string text(reinterpret_cast<const char*>(bytes.data() + offset), length);
    offset += length;
    return text;
}

char16_t NrbfByteCursor::Utf8Char(std::string_view what) {
    const std::size_t start = offset;
    const std::uint8_t lead = U8(what);
    auto bad = [&]() { Fail(start, "invalid UTF-8 in " + std::string(what)); };
    int extra = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        code = lead & 0x0F;
    } else {
        bad();  // continuation byte, or a 4-byte form that needs two UTF-16 units
    }
    for (int i = 0; i < extra; ++i) {
        const std::uint8_t next = U8(what);
        if ((next & 0xC0) != 0x80) bad();
        code = (code << 6) | (next & 0x3F);
    }
    const bool overlong = (extra == 1 && code < 0x80) || (extra == 2 && code < 0x800);
    if (overlong || (code >= 0xD800 && code <= 0xDFFF)) bad();
    return static_cast<char16_t>(code);
}

}  // namespace engine
