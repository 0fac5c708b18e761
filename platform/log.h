// The program's diagnostics: a leveled log with one handler. The default handler writes each
// message as one line on standard error; a test, or a program that keeps its own record, puts
// its own in its place. Messages below the threshold reach no handler: warnings and errors
// pass by default, VELORA_LOG=debug (or info) lets the detail through, as a tool's --verbose
// does. Any thread may log; the handler is called for one message at a time.
#pragma once

#include <functional>
#include <string>

namespace platform {

enum class LogLevel { debug, info, warning, error };

using LogHandler = std::function<void(LogLevel level, const std::string& message)>;

// Formats as printf does and hands the message to the handler when its level passes the
// threshold.
void Log(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Whether a message of this level would reach the handler (to skip building its detail).
bool LogPasses(LogLevel level);

// The lowest level that passes. It starts as VELORA_LOG names it ("debug", "info", "warning",
// "error"), warning when the variable is unset or names no level.
void SetLogThreshold(LogLevel level);
LogLevel LogThreshold();

// Puts handler in place of the current one and returns that; an empty handler brings back the
// default, standard error. A handler must not log itself.
LogHandler SetLogHandler(LogHandler handler);

}  // namespace platform
