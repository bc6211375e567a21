// The engine's log: every entry goes to stderr and to the installed sinks, its control characters other
// than line breaks escaped (LogEscape). Text from outside that goes into an entry is escaped by the
// caller with LogEscape::Text, so its own line breaks cannot forge a line. Tests install a LogCapture.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception };

struct LogEntry {
    LogLevel level;
    std::string message;
};

class Log {
public:
    using Sink = std::function<void(const LogEntry&)>;
    using SinkId = std::uint64_t;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Exception(std::string_view message);
    static void Exception(const std::exception& e);

    static SinkId AddSink(Sink sink);
    static void RemoveSink(SinkId id);
    // stderr output is on by default; RINGLINE_LOG_QUIET=1 turns it off (tests).
    static void SetEchoToStderr(bool echo);

private:
    static void Write(LogLevel level, std::string_view message);
};

// Collects every entry while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries; }
    std::vector<std::string> Lines(LogLevel level) const;
    bool Contains(std::string_view message) const;
    bool Contains(LogLevel level, std::string_view message) const;
    std::size_t Count(LogLevel level) const;
    void Clear() { entries.clear(); }

private:
    std::vector<LogEntry> entries;
    Log::SinkId id;
};

}  // namespace engine
