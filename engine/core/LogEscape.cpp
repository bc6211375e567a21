#include "engine/core/LogEscape.h"

#include <cstdint>

namespace engine {
namespace {

// Length of the well-formed UTF-8 sequence at text[at], or 0 when the bytes there are not one.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[at + i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    std::uint8_t low = 0x80, high = 0xBF;  // the allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    else
        return 0;
    // Overlong forms, UTF-16 surrogates and code points past U+10FFFF are not UTF-8.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
    if (at + length > text.size()) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80) return 0;
    return length;
}

void AppendHex(std::string& out, std::uint8_t value) {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    out += "\\x";
    out += DIGITS[value >> 4];
    out += DIGITS[value & 0x0F];
}

std::string Escape(std::string_view text, bool keepLineBreaks) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<std::uint8_t>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            ++i;
        } else if (c == '\n') {
            out += keepLineBreaks ? "\n" : "\\n";
            ++i;
        } else if (c == '\r') {
            out += "\\r";
            ++i;
        } else if (c == '\t') {
            out += "\\t";
            ++i;
        } else if (c < 0x80) {
            AppendHex(out, c);
            ++i;
        } else if (const std::size_t length = SequenceLength(text, i);
                   length == 0 || (c == 0xC2 && static_cast<std::uint8_t>(text[i + 1]) < 0xA0)) {
            // Not UTF-8, or a C1 control (U+0080..U+009F, which terminals read as ESC sequences).
            const std::size_t shown = length == 0 ? 1 : length;
            for (std::size_t k = 0; k < shown; ++k) AppendHex(out, static_cast<std::uint8_t>(text[i + k]));
            i += shown;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

}  // namespace

std::string LogEscape::Text(std::string_view text) {
    return Escape(text, false);
}

std::string LogEscape::Text(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return Escape(text, false);
    return Escape(text.substr(0, maxBytes), false) + "...";
}

std::string LogEscape::KeepingLineBreaks(std::string_view text) {
    return Escape(text, true);
}

}  // namespace engine
