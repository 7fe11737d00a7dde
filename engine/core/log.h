#pragma once
// The engine's log: one line per message on standard error, and any number of extra sinks
// (tests capture messages through one).

#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// Severity of a log line; lines below the current level are dropped.
enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

/// A receiver of log lines. Called on the main thread, with the message text without prefix.
using LogSink = std::function<void(LogLevel, std::string_view)>;

namespace Log {
void Info(std::string_view message);     ///< Normal messages ("SA: Loading async").
void Warning(std::string_view message);  ///< Something authored or found looks wrong.
void Error(std::string_view message);    ///< Something failed; the game goes on.
void Debug(std::string_view message);    ///< Only shown at LogLevel::Debug.
void Write(LogLevel level, std::string_view message);

/// Lines below this level are dropped. Default Info.
void SetLevel(LogLevel level);
LogLevel GetLevel();
/// Standard error is on by default; tests turn it off to keep their output short.
void SetStderr(bool on);
/// Adds a sink and returns its id for RemoveSink.
int AddSink(LogSink sink);
void RemoveSink(int id);
}  // namespace Log

}  // namespace engine
