// Whole decimal numbers from command-line arguments, all of the text or nothing.
#pragma once

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

// The number `text` spells when it lies within lowest..highest; nothing otherwise.
inline std::optional<int> ParseInt(const std::string& text, int lowest, int highest) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || errno != 0 || value < lowest || value > highest) return std::nullopt;
  return static_cast<int>(value);
}
