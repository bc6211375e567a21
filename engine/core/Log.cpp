#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/LogEscape.h"

namespace engine {
namespace {

struct SinkSlot {
    Log::SinkId id;
    Log::Sink sink;
};

struct LogState {
    std::vector<SinkSlot> sinks;
    Log::SinkId nextId = 1;
    bool echo = true;
    LogState() {
        const char* quiet = std::getenv("RINGLINE_LOG_QUIET");
        if (quiet && std::strcmp(quiet, "1") == 0) echo = false;
    }
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
        case LogLevel::Exception: return "exception: ";
    }
    return "";
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }
void Log::Exception(std::string_view message) { Write(LogLevel::Exception, message); }
void Log::Exception(const std::exception& e) { Write(LogLevel::Exception, e.what()); }

Log::SinkId Log::AddSink(Sink sink) {
    auto& s = State();
    SinkId id = s.nextId++;
    s.sinks.push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(SinkId id) {
    auto& sinks = State().sinks;
    for (auto it = sinks.begin(); it != sinks.end(); ++it) {
        if (it->id == id) {
            sinks.erase(it);
            return;
        }
    }
}

void Log::SetEchoToStderr(bool echo) { State().echo = echo; }

void Log::Write(LogLevel level, std::string_view raw) {
    auto& s = State();
    // Entries carry text from files and peers; no entry needs a control character but a line break.
    const std::string message = LogEscape::KeepingLineBreaks(raw);
    if (s.echo) {
        std::fwrite(Prefix(level), 1, std::strlen(Prefix(level)), stderr);
        std::fwrite(message.data(), 1, message.size(), stderr);
        std::fputc('\n', stderr);
    }
    LogEntry entry{level, message};
    // A sink may add or remove sinks; walk a copy of the ids.
    std::vector<SinkId> ids;
    ids.reserve(s.sinks.size());
    for (auto& slot : s.sinks) ids.push_back(slot.id);
    for (SinkId id : ids) {
        for (auto& slot : s.sinks) {
            if (slot.id == id) {
                auto sink = slot.sink;
                sink(entry);
                break;
            }
        }
    }
}

LogCapture::LogCapture() {
    id = Log::AddSink([this](const LogEntry& e) { entries.push_back(e); });
}

LogCapture::~LogCapture() { Log::RemoveSink(id); }

std::vector<std::string> LogCapture::Lines(LogLevel level) const {
    std::vector<std::string> out;
    for (auto& e : entries)
        if (e.level == level) out.push_back(e.message);
    return out;
}

bool LogCapture::Contains(std::string_view message) const {
    for (auto& e : entries)
        if (e.message == message) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view message) const {
    for (auto& e : entries)
        if (e.level == level && e.message == message) return true;
    return false;
}

std::size_t LogCapture::Count(LogLevel level) const {
    std::size_t n = 0;
    for (auto& e : entries)
        if (e.level == level) ++n;
    return n;
}

}  // namespace engine
