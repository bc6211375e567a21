#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/LogEscape.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

using namespace std::string_literals;

TEST(LogEscape, ControlCharactersAndBytesThatAreNotUtf8AreShownEscaped) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"plain text, 100%", "plain text, 100%"},
        {"a\0b"s, "a\\x00b"},
        {"\x1b[31mred\x1b[0m", "\\x1B[31mred\\x1B[0m"},
        {"line\nforged\r\tx\x7f", "line\\nforged\\r\\tx\\x7F"},
        // C1 controls: as UTF-8 (CSI is U+009B) and as lone bytes.
        {"\xC2\x9B"
         "2J \xC2\x85",
         "\\xC2\\x9B2J \\xC2\\x85"},
        {"\x9B"
         "2J",
         "\\x9B2J"},
        // UTF-8 text stays as it is, from two bytes to four; U+00A0 is the first code point after C1.
        {"Estação São \xC2\xA0 日本 \xF0\x9F\x9A\x82", "Estação São \xC2\xA0 日本 \xF0\x9F\x9A\x82"},
        // Overlong forms, surrogates, cut sequences and code points past U+10FFFF are bytes.
        {"\xC0\xAF \xE0\x80\xAF \xED\xA0\x80 \xE6\x97 \xF4\x90\x80\x80",
         "\\xC0\\xAF \\xE0\\x80\\xAF \\xED\\xA0\\x80 \\xE6\\x97 \\xF4\\x90\\x80\\x80"},
        {"end \xC3", "end \\xC3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        EXPECT_EQ(LogEscape::Text(c.in), c.out);
    }
    EXPECT_EQ(LogEscape::KeepingLineBreaks("one\ntwo\r\n\x1b"), "one\ntwo\\r\n\\x1B");
    EXPECT_EQ(LogEscape::Text("abcdef\n", 3), "abc...");
    EXPECT_EQ(LogEscape::Text("ab\n", 3), "ab\\n");
}

// What reaches stderr and the sinks: the whole entry, with nothing raw but its line breaks.
TEST(LogEscape, TheLogWritesEveryEntryEscapedToStderrAndSinks) {
    test::TempFolder dir;
    const auto file = dir / "stderr.txt";
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    FILE* out = std::fopen(file.c_str(), "w");
    ASSERT_NE(out, nullptr);
    ::dup2(::fileno(out), STDERR_FILENO);
    Log::SetEchoToStderr(true);
    {
        LogCapture log;
        Log::Error(
            "value=\0after\x1b]0;title\x07 \xC2\x9B"
            "31m\nsecond line"s);
        EXPECT_EQ(log.Lines(LogLevel::Error),
                  std::vector<std::string>{"value=\\x00after\\x1B]0;title\\x07 \\xC2\\x9B31m\nsecond line"});
    }
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::fclose(out);
    const char* quiet = std::getenv("RINGLINE_LOG_QUIET");
    Log::SetEchoToStderr(!(quiet && std::string(quiet) == "1"));
    EXPECT_EQ(test::TempFolder::ReadBytes(file),
              "error: value=\\x00after\\x1B]0;title\\x07 \\xC2\\x9B31m\nsecond line\n");
}

}  // namespace
}  // namespace engine
