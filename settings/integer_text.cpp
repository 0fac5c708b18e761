#include "settings/integer_text.h"
#include "platform/parse_number.h"

#include <limits>

namespace {

// Reads digits only (an unsigned number takes no sign); nothing when the digits are missing or
// are followed by others.
std::optional<uint64_t> ReadDigits(std::string_view digits, int base) {
  return platform::ParseNumber<uint64_t>(digits, base);
}

std::optional<int32_t> InRange(std::optional<uint64_t> magnitude, bool negative) {
  constexpr uint64_t kMaxPositive = std::numeric_limits<int32_t>::max();
  if (!magnitude || *magnitude > kMaxPositive + (negative ? 1 : 0)) return std::nullopt;
  const int64_t value = static_cast<int64_t>(*magnitude);
  return static_cast<int32_t>(negative ? -value : value);
}

}  // namespace

std::optional<int32_t> ParseIntegerText(std::string_view text) {
  if (text.size() > 2 && (text.starts_with("0x") || text.starts_with("0X"))) {
    return InRange(ReadDigits(text.substr(2), 16), false);
  }
  if (text.starts_with('$')) return InRange(ReadDigits(text.substr(1), 16), false);
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  return InRange(ReadDigits(text, 10), negative);
}
