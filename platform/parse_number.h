// Whole numbers read from outside text (command lines, environment variables, sysfs files,
// settings files): all of the text or nothing.
#pragma once

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

namespace platform {

// The number all of `text` spells in `base`: digits only, with a leading '-' for signed types.
// No blanks, no '+', no prefix; nothing when a character is left over, when there are no
// digits, or when the value does not fit Number.
template <typename Number>
std::optional<Number> ParseNumber(std::string_view text, int base = 10) {
  Number value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, base);
  if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

// ParseNumber in decimal, kept only when it lies within lowest..highest.
template <typename Number>
std::optional<Number> ParseNumberIn(std::string_view text, Number lowest, Number highest) {
  const std::optional<Number> value = ParseNumber<Number>(text);
  if (!value || *value < lowest || *value > highest) return std::nullopt;
  return value;
}

}  // namespace platform
