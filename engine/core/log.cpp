/*
 * Filters each message by level, prints it to standard error and hands it to the registered sinks.
 * Messages go through Write, which reads one shared State that the setters and sink functions
 * change.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <map>

namespace engine::Log {
namespace {
struct State {
    LogLevel level = LogLevel::Info;
    bool toStderr = true;
    int nextId = 1;
    std::map<int, LogSink> sinks;
};
// Built on first use, so logging also works from other static initialisers.
State& S() {
    static State s;
    return s;
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        default: return "";
    }
}
}  // namespace

void Write(LogLevel level, std::string_view message) {
    State& s = S();
    // Levels compare as numbers: at Warning (2), an Info message (1) stops here.
    if (level < s.level) return;
    if (s.toStderr) {
        // The view need not end in a null, so its length is passed along.
        std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(message.size()),
                     message.data());
    }
    // Copy so that a sink may remove itself while it runs.
    auto sinks = s.sinks;
    for (auto& [id, sink] : sinks) sink(level, message);
}

void Info(std::string_view message) { Write(LogLevel::Info, message); }
void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Error(std::string_view message) { Write(LogLevel::Error, message); }
void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
void SetLevel(LogLevel level) { S().level = level; }
LogLevel GetLevel() { return S().level; }
void SetStderr(bool on) { S().toStderr = on; }
int AddSink(LogSink sink) {
    State& s = S();
    // Ids are not reused, so an old id cannot remove a newer sink.
    int id = s.nextId++;
    s.sinks[id] = std::move(sink);
    return id;
}
void RemoveSink(int id) { S().sinks.erase(id); }

}  // namespace engine::Log
