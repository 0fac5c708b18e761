// Numbers read from outside text (command lines, environment variables, sysfs files,
// settings files): all of the text or nothing, and the same whatever the locale.
#pragma once

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace platform {

// The number all of `text` spells in `base`: digits only, with a leading '-' for signed types.
// No blanks, no '+', no prefix; nothing when a character is left over, when there are no
// digits, or when the value does not fit Number. A floating-point Number is read in decimal
// as in the C locale ("1.5", "2e3"; never "1,5"), whatever the program's locale, and is finite
// ("inf" and "nan" are refused); `base` does not apply to it.
template <typename Number>
std::optional<Number> ParseNumber(std::string_view text, int base = 10) {
  Number value{};
  const char* end = text.data() + text.size();
  std::from_chars_result result{};
  if constexpr (std::is_floating_point_v<Number>) {
    result = std::from_chars(text.data(), end, value);
    if (!std::isfinite(value)) return std::nullopt;
  } else {
    result = std::from_chars(text.data(), end, value, base);
  }
  if (text.empty() || result.ec != std::errc{} || result.ptr != end) return std::nullopt;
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
