/*
 * Formats printf-style messages and passes them to one replaceable handler. Log checks the atomic
 * threshold first, so a rejected message costs neither formatting nor the lock; a passing one is
 * formatted before the lock is taken, and the handler runs while it is held. Threshold and sink
 * are each made on first use, so other static objects may log while they are being constructed.
 */
#include "platform/log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

namespace platform {
namespace {

LogLevel ThresholdFromEnvironment() {
  const char* name = std::getenv("VELORA_LOG");
  if (name == nullptr) return LogLevel::warning;
  if (std::strcmp(name, "debug") == 0) return LogLevel::debug;
  if (std::strcmp(name, "info") == 0) return LogLevel::info;
  if (std::strcmp(name, "error") == 0) return LogLevel::error;
  return LogLevel::warning;
}

// The environment is read once, at first use; later changes to the variable have no effect.
std::atomic<LogLevel>& Threshold() {
  static std::atomic<LogLevel> threshold{ThresholdFromEnvironment()};
  return threshold;
}

void WriteToStandardError(LogLevel, const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
}

// The handler and the lock that hands it one message at a time. Never destroyed: a drive
// object may still log from its destructor at exit, after other static objects are gone.
struct Sink {
  std::mutex mutex;
  LogHandler handler = WriteToStandardError;
};

Sink& TheSink() {
  static Sink& sink = *new Sink;
  return sink;
}

}  // namespace

bool LogPasses(LogLevel level) {
  return level >= Threshold().load(std::memory_order_relaxed);
}

void SetLogThreshold(LogLevel level) {
  Threshold().store(level, std::memory_order_relaxed);
}

LogLevel LogThreshold() {
  return Threshold().load(std::memory_order_relaxed);
}

void Log(LogLevel level, const char* format, ...) {
  if (!LogPasses(level)) return;
  std::va_list args;
  va_start(args, format);
  // Measuring uses up its argument list, so it gets a copy and args stays fresh for the second
  // pass.
  std::va_list measure;
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  std::string message(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  // The extra byte is the terminator, which lands on the string's own.
  if (length > 0) std::vsnprintf(message.data(), message.size() + 1, format, args);
  va_end(args);
  Sink& sink = TheSink();
  const std::lock_guard lock(sink.mutex);
  sink.handler(level, message);
}

LogHandler SetLogHandler(LogHandler handler) {
  Sink& sink = TheSink();
  const std::lock_guard lock(sink.mutex);
  LogHandler previous = std::move(sink.handler);
  sink.handler = handler ? std::move(handler) : LogHandler(WriteToStandardError);
  return previous;
}

}  // namespace platform
