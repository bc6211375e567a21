// Makes text safe to write to the log: control characters (C0, DEL and the C1 range U+0080..U+009F) and
// bytes that are not UTF-8 are shown as \n, \r, \t or \xNN, so text from files cannot cut an entry short,
// drive a terminal or forge a line. The log passes every entry through it; callers pass outside text.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class LogEscape {
  public:
    // Everything escaped, line breaks included: for names, fields and other text that came from outside.
    static std::string Text(std::string_view text);
    // The same for at most maxBytes of the text, with "..." when it was cut, so long text cannot fill
    // the log.
    static std::string Text(std::string_view text, std::size_t maxBytes);
    // Line breaks kept: what the log applies to whole entries, some of which are written on several lines.
    static std::string KeepingLineBreaks(std::string_view text);
};

}  // namespace engine
