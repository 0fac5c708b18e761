// Catches what the log is told at info level and above while it lives; the threshold and the
// handler in place before come back after it.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/log.h"

class TLogCapture {
 public:
  explicit TLogCapture(platform::LogLevel threshold = platform::LogLevel::info);
  ~TLogCapture();
  TLogCapture(const TLogCapture&) = delete;
  TLogCapture& operator=(const TLogCapture&) = delete;

  // The messages caught so far that hold `part`, in the order they came.
  std::vector<std::string> Containing(const std::string& part) const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> messages_;
  platform::LogLevel threshold_;
  platform::LogHandler handler_;
};
