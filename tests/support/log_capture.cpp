/*
 * Swaps in a log handler that appends each message to a vector for Containing to search. Both take
 * the same mutex, so another thread may log while a test looks.
 */
#include "tests/support/log_capture.h"

TLogCapture::TLogCapture(platform::LogLevel threshold) : threshold_(platform::LogThreshold()) {
  handler_ = platform::SetLogHandler([this](platform::LogLevel, const std::string& message) {
    const std::lock_guard lock(mutex_);
    messages_.push_back(message);
  });
  platform::SetLogThreshold(threshold);
}

TLogCapture::~TLogCapture() {
  // Undoes the constructor's two steps; the handler installed there captures this and must not
  // outlive the object.
  platform::SetLogThreshold(threshold_);
  platform::SetLogHandler(std::move(handler_));
}

std::vector<std::string> TLogCapture::Containing(const std::string& part) const {
  const std::lock_guard lock(mutex_);
  std::vector<std::string> found;
  for (const std::string& message : messages_)
    if (message.find(part) != std::string::npos) found.push_back(message);
  return found;
}
